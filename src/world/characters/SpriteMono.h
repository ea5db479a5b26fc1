#pragma once
// A UI panel standing in the 3D scene that wanders about and trails behind
// a target: every 6 seconds of game time its Sprite strolls to a random
// spot in front of the camera's usual view (x a whole number in -2..1,
// z in [-3, -0.6), at 0.5 seconds per unit of the way), and every frame the
// component's own object starts a 1-second glide towards the point three
// units behind Target. The objects it works on are set where it is placed
// and read as absent once destroyed.

#include <string>

#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}
namespace gui {
class Controller;
class UIPanel;
class UIRichText;
}  // namespace gui

class SpriteMono : public engine::Component {
 public:
  static constexpr float MoveInterval = 6.0f;        // seconds between strolls
  static constexpr float SecondsPerUnit = 0.5f;      // stroll speed
  static constexpr float TrailDistance = 3.0f;       // units behind the target
  static constexpr float TrailSeconds = 1.0f;        // each frame's glide

  core::WeakRef<gui::UIPanel> UIPanel;               // the panel drawn in the scene
  core::WeakRef<engine::SceneObject> Sprite;         // what strolls
  core::WeakRef<engine::SceneObject> Target;         // what to trail; none: stay
  core::WeakRef<gui::UIRichText> Content;            // the panel's "Content", found on the first frame
  gui::Controller* c1 = nullptr;                     // the panel's "c1", found on the first frame

  /// One stroll of Sprite to a new random spot (the timer's callback).
  void Move();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Timer::Ptr m_timer;
};
