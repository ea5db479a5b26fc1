#pragma once
// One 2D bone figure drawn inside a UI graph holder: the screen that shows
// the figure makes one per figure, plays named animations through
// Animation() and may ask to be called back once a named animation has
// started. The holder hosts the armature object (and destroys it with
// itself); the per-frame check runs on a looping timer and ends for good
// when the holder leaves the stage, so a pending callback never runs for a
// figure that is no longer shown.
//
// The callback of PlayAnimationToCallback runs at the next frame's check,
// not at the animation's end: playing records the started name at once,
// and the check only compares names.

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"

namespace engine {
class Armature;
class ArmatureAnimation;
class SceneObject;
}  // namespace engine
namespace gui {
class UIGraph;
}

class DragonBoneAniBase : public core::Object {
 public:
  /// Hosts `armatureObject` in `holder` and starts the per-frame check; either may be null (nothing is checked then).
  DragonBoneAniBase(gui::UIGraph* holder, engine::SceneObject* armatureObject);
  /// Ends the check; the holder keeps the armature object.
  ~DragonBoneAniBase() override;

  /// The armature's animation controller; null once the armature is gone.
  engine::ArmatureAnimation* Animation() const;
  /// The armature component; null once it is gone.
  engine::Armature* Armature() const;
  /// Sets the armature object's local scale.
  void SetSize(const glm::vec3& scale);
  /// Remembers `callback` for `name` and plays `name` once.
  void PlayAnimationToCallback(const std::string& name, std::function<void()> callback);

  /// Cancels the per-frame check (the holder left the stage).
  virtual void OnDestory();
  /// The per-frame check: runs the pending callback once the last started animation is CurrentName.
  virtual void OnUpdate();

  core::WeakRef<gui::UIGraph> m_parents;            // where the armature draws
  core::WeakRef<engine::SceneObject> m_drangon;     // the armature object
  core::WeakRef<engine::Armature> m_armature;       // its armature component
  Timer::Ptr timer;
  std::function<void()> m_callback;
  std::string CurrentName;

 private:
  void onHolderRemoved(gui::EventContext& context);
};
