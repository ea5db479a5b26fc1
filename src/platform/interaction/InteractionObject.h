#pragma once
// The description of a target an effector reaches for, on the target
// object: the events on the interaction's own clock and the weight curve
// that says how far the effector's bone has moved towards the target at
// each moment of that clock (0 at rest, 1 at the target).

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}

namespace interaction {

/// A handler name and the object whose components receive it.
struct InteractionMessage {
  std::string function;
  core::WeakRef<engine::SceneObject> recipient;
};

/// A moment of the interaction clock: it sends its messages when the clock
/// reaches it and, with `pause`, holds the interaction there until resumed.
struct InteractionEvent {
  float time = 0;
  bool pause = false;
  std::vector<InteractionMessage> messages;
};

/// Piecewise-linear weight over the interaction clock: keys (time, weight)
/// in rising time; before the first key the first weight, after the last the last.
class WeightCurve {
 public:
  WeightCurve() = default;
  explicit WeightCurve(std::vector<std::pair<float, float>> keys);   // sorted by time here

  float evaluate(float time) const;                  // 0 without keys
  float endTime() const;                             // time of the last key, 0 without keys
  const std::vector<std::pair<float, float>>& keys() const { return m_keys; }

 private:
  std::vector<std::pair<float, float>> m_keys;
};

class InteractionObject : public engine::Component {
 public:
  /// The reach used when content gives none: to the target by 0.5, back to rest by 1.
  static WeightCurve defaultWeightCurve();

  std::vector<InteractionEvent> events;
  WeightCurve weightCurve = defaultWeightCurve();

  /// Where an interaction with this object ends: its last event or the curve's end, whichever is later.
  float length() const;
};

}  // namespace interaction
