#pragma once
// 2D skeletal animation, timing only: an armature names its bones and slots
// and holds named animations (a duration and a stored play count each), and
// its animation controller plays one of them at a time on game time. No pose
// is computed and nothing is drawn; what the game needs of a bone figure is
// which animation runs, for how long, and when a finite play is over.
//
// Armature JSON (the "armature" key of a template node):
//
//   {"frameRate": 24,                          frames per second, > 0, default 24
//    "bones": ["body", "wing"],                names, optional
//    "slots": ["body"],                        names, optional
//    "animations": [{"name": "fly",            text, required, unique
//                    "duration": 1.0,          seconds, finite and > 0, required
//                    "playTimes": 0}]}         plays, 0 = for ever; default 1
//
// At least one animation. Any other key, here or in an animation, is refused
// with the rest: a misspelt "playTimes" would otherwise quietly turn a short
// play into the default.
//
// Play counts: a count of -1 (any negative) takes the animation's stored
// count, 0 loops for ever, n plays n times and then holds at the end. A play
// begins to advance in the frame after the one in which it was started,
// whatever the order of components, so a play of duration d started at game
// time t is over in the first frame at or after t + d x count. The
// `completed` event of a finite play fires once, from the armature's update
// of that frame; never from play() itself.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Multicast.h"
#include "platform/engine/Component.h"

namespace engine {

/// One animation of an armature.
struct ArmatureAnimationData {
  std::string name;
  double duration = 1.0;   // seconds of one play
  int playTimes = 1;       // the stored count; 0 = loop for ever
};

/// What an armature is made of; shared by the armatures built from it.
struct ArmatureData {
  float frameRate = 24.0f;
  std::vector<std::string> bones;
  std::vector<std::string> slots;
  std::vector<ArmatureAnimationData> animations;

  /// The data described by `json`; null (with `error` set when given) for malformed data.
  static std::shared_ptr<const ArmatureData> fromJson(const nlohmann::json& json, std::string* error = nullptr);
  /// The animation of this name; nullptr when there is none.
  const ArmatureAnimationData* find(std::string_view name) const;
};

/// The animation controller of one armature: one animation at a time.
class ArmatureAnimation {
 public:
  /// Starts `name` from its beginning; false (nothing changes) for an unknown name.
  bool play(std::string_view name, int playTimes = -1);
  /// Starts `name` at `frame` (at the armature's frame rate, held inside the animation); false for an unknown name.
  bool gotoAndPlayByFrame(std::string_view name, int frame, int playTimes = -1);
  /// Starts `name` at `seconds` into it (held inside the animation); false for an unknown name or a time that is no number.
  bool gotoAndPlayByTime(std::string_view name, float seconds, int playTimes = -1);
  /// Holds the animation where it is, without completing it; play() starts again.
  void stop();

  /// A play is running: started, not stopped and not over.
  bool isPlaying() const { return m_playing; }
  /// The last finite play has reached its end (false again once another play starts).
  bool isCompleted() const { return m_completed; }
  /// The name given to the last play that started; "" before any.
  const std::string& lastAnimationName() const { return m_lastName; }
  /// Seconds into the current pass of the animation (its duration once a finite play is over).
  float currentTime() const;
  /// Passes of the current play finished so far.
  int currentPlayTimes() const;
  /// The count the current play runs for (0 = for ever); 0 before any play.
  int playTimes() const { return m_playTimes; }

  /// The armature's animations, in order; empty without data.
  std::vector<std::string> animationNames() const;
  bool hasAnimation(std::string_view name) const;

  /// Raised with the animation's name when a finite play is over.
  core::Multicast<const std::string&> completed;

 private:
  friend class Armature;

  bool start(std::string_view name, double position, int playTimes);
  bool atEnd() const;   // a finite play has run its whole count
  // Moves the play on by `seconds` unless it started in `frame`; may raise `completed` as its last step.
  void advance(double seconds, int frame);

  std::shared_ptr<const ArmatureData> m_data;
  const ArmatureAnimationData* m_current = nullptr;   // points into m_data
  std::string m_lastName;
  double m_position = 0;       // seconds since the play's first pass began
  int m_playTimes = 0;
  int m_startedFrame = -1;
  bool m_playing = false;
  bool m_completed = false;
};

/// An armature on a scene object; its controller runs on game time while
/// the component is active and enabled (time scale 0 holds it).
class Armature : public Component {
 public:
  /// Uses `data` (may be null): stops whatever played.
  void setData(std::shared_ptr<const ArmatureData> data);
  const ArmatureData* data() const { return m_animation.m_data.get(); }

  ArmatureAnimation& animation() { return m_animation; }
  const ArmatureAnimation& animation() const { return m_animation; }
  /// Frames per second of the data (24 without data).
  float frameRate() const;

  /// A copy with the same data and the same play; no handlers of `completed`.
  std::unique_ptr<Component> clone() const override;

 protected:
  void onUpdate() override;

 private:
  ArmatureAnimation m_animation;
};

}  // namespace engine
