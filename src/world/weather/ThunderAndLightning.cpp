/*
 * Replaces the base class's particle and sound start with a repeating routine that Enable starts
 * and Disable stops. Both the first strike and the timed ones go through OnLightningTimer.
 */
#include "world/weather/ThunderAndLightning.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/weather/LightningFlash.h"

void ThunderAndLightning::Enable(engine::Transform& parentTransform) {
  AttachTo(parentTransform);
  m_timer.stop();   // a second Enable restarts the rhythm rather than doubling it
  OnLightningTimer();
  m_timer = startRoutine(Repeat(core::WeakRef<ThunderAndLightning>(this)));
}

void ThunderAndLightning::Disable() {
  transform().setParent(nullptr, true);
  m_timer.stop();
}

void ThunderAndLightning::OnLightningTimer() {
  if (auto* lightning = sceneObject().getComponent<LightningFlash>()) lightning->CallIntenseStrike();
}

engine::Routine ThunderAndLightning::Repeat(core::WeakRef<ThunderAndLightning> self) {
  for (;;) {
    co_await engine::waitSeconds(StrikeInterval);
    // Resolved again after each wait, since the component may be gone by then; the routine then
    // ends itself.
    ThunderAndLightning* storm = self.get();
    if (!storm) co_return;
    storm->OnLightningTimer();
  }
}
