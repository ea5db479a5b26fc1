#pragma once
// Animators: which animation state each layer of an object plays, simulated
// against the game clock (no pose is computed). An AnimatorController is
// data (layers of named states, each with a clip, a length, a loop flag and
// the descriptions authored on it) shared by every animator that uses it;
// an Animator holds the running part: the current state and normalised time
// per layer, the integer parameters and the playback speed.
//
// A layer may name an integer parameter that selects its state: when that
// parameter changes to stringToHash(name) of one of the layer's states, the
// layer moves to that state (restarting it unless it already plays it).
// Characters switch clips this way, one parameter per layer.
//
// Triggers are one-shot: a set trigger that names a state of some layer is
// used up by the animator's next update, which starts that state from the
// beginning on every layer that has it (even one already playing it); a
// trigger naming no state stays set until reset, as nothing can use it.
// Float parameters are plain values for the game and its tests to read.
//
// Controller JSON (the "controller" content asset):
//
//   {"layers": [{"name": "Body",                 text, optional
//                "parameter": "bodyHash",         text, optional
//                "states": [{"name": "idle",      text, required, unique in its layer
//                            "clip": "idle",      text, default the state's name
//                            "length": 2.0,       seconds, finite and > 0, default 1
//                            "loop": true,        default true
//                            "descriptions": [{"kind": "SomeRecord", ...fields}]}]}]}
//
// The first state of a layer is the one it plays at first. Malformed
// controller data is refused as a whole (fromJson gives null and a reason).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"

namespace engine {

/// A description authored on a state: its kind (a record's name) and its
/// fields, a JSON object the game reads into its own record.
struct StateDescription {
  std::string kind;
  nlohmann::json fields = nlohmann::json::object();
};

/// One state of a layer.
struct AnimatorState {
  std::string name;
  std::string clip;
  float length = 1.0f;              // seconds of the clip at speed 1
  bool loop = true;
  std::int32_t nameHash = 0;        // Animator::stringToHash(name)
  std::vector<StateDescription> descriptions;
};

/// One layer of a controller: its states, the first playing at first.
struct AnimatorLayer {
  std::string name;
  std::string parameter;            // the integer parameter that selects the state; "" for none
  std::vector<AnimatorState> states;

  /// The state with this name; nullptr when there is none.
  const AnimatorState* find(std::string_view stateName) const;
  /// The state whose name hashes to `hash`; nullptr when there is none.
  const AnimatorState* findByHash(std::int32_t hash) const;
};

class AnimatorController {
 public:
  /// A clip the controller plays: its name and its length in seconds at speed 1.
  struct ClipInfo {
    std::string name;
    float length;
  };

  /// The controller described by `data`; null (with `error` set when given) for malformed data.
  static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& data, std::string* error = nullptr);

  /// Every clip once, layers in order and states in order; a clip two states
  /// share keeps the length of the first (its length is the clip's, not the state's).
  std::vector<ClipInfo> clips() const;

  std::vector<AnimatorLayer> layers;
};

class Animator : public Component {
 public:
  /// The 32-bit hash of a state or parameter name: FNV-1a over its UTF-8
  /// bytes (basis 2166136261, prime 16777619), read as a signed integer.
  static std::int32_t stringToHash(std::string_view name);

  /// Uses `controller` (may be null): every layer starts its first state at time 0; parameters are kept.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }
  /// Number of layers of the controller (0 without one).
  int layerCount() const { return static_cast<int>(m_layers.size()); }

  /// Sets an integer parameter; a change of a layer's selecting parameter moves that layer.
  void setInteger(std::string_view name, int value);
  /// The parameter's value; 0 for one never set.
  int getInteger(std::string_view name) const;

  /// Sets a one-shot trigger, used up by the next update when a layer has a state of that name.
  void setTrigger(std::string_view name);
  /// Clears a trigger that has not been used yet.
  void resetTrigger(std::string_view name);
  /// Whether the trigger is set and not yet used.
  bool getTrigger(std::string_view name) const;
  /// Sets a float parameter.
  void setFloat(std::string_view name, float value);
  /// The float parameter's value; 0 for one never set.
  float getFloat(std::string_view name) const;
  /// Sets a bool parameter (a speaker's "talk", say), read by whoever animates by it.
  void setBool(std::string_view name, bool value);
  /// The bool parameter's value; false for one never set.
  bool getBool(std::string_view name) const;

  /// Starts the named state on `layer` at `normalizedTime`; false (nothing changes) when the layer or state is missing.
  bool play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  /// Starts, at its beginning, the first state of `layer` whose clip is
  /// `clipName` (tools name clips, not states); false when none has it.
  bool playClip(std::string_view clipName, int layer = 0);
  /// The state `layer` plays; nullptr for a missing layer.
  const AnimatorState* currentState(int layer) const;
  /// Progress of `layer`'s state in clip lengths since it started (looping
  /// states run past 1, the others stop at 1); 0 for a missing layer.
  float normalizedTime(int layer) const;

  /// Playback speed: game seconds times speed advance the clips (0 holds them).
  float speed() const { return m_speed; }
  void setSpeed(float speed) { m_speed = speed; }

  /// Every description on every state, each once: layers in order, states in order.
  std::vector<const StateDescription*> stateDescriptions() const;

  /// A copy with the same controller, parameters (triggers too), speed and playing states.
  std::unique_ptr<Component> clone() const override;

 protected:
  void onUpdate() override;

 private:
  struct LayerPlay {
    const AnimatorState* state = nullptr;   // points into m_controller
    float normalizedTime = 0.0f;
  };

  void consumeTriggers();   // the update's first act: triggers start their states

  std::shared_ptr<const AnimatorController> m_controller;
  std::vector<LayerPlay> m_layers;
  std::unordered_map<std::string, int> m_integers;
  std::unordered_map<std::string, float> m_floats;
  std::unordered_map<std::string, bool> m_bools;
  std::vector<std::string> m_triggers;   // set and not yet used, in order of setting
  float m_speed = 1.0f;
};

}  // namespace engine
