/*
 * Forwards a component's queries to its scene object and turns changes of its effective state into
 * onEnable and onDisable calls. refreshEnabledState compares the present state with the last one
 * reported, so a hook runs on a change and not on a repeat. Routines are handed to the engine with
 * this component as their host.
 */
#include "platform/engine/Component.h"

#include <exception>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace engine {

Transform& Component::transform() const { return m_object->transform(); }
const std::string& Component::name() const { return m_object->name(); }
Engine& Component::engine() const { return m_object->engine(); }

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  refreshEnabledState();
}

bool Component::isActiveAndEnabled() const {
  // Before attachment m_object is null and the answer is false, so setEnabled then merely stores
  // the flag.
  return m_enabled && !m_destroying && m_object && m_object->activeInHierarchy();
}

void Component::refreshEnabledState() {
  bool now = isActiveAndEnabled();
  if (now == m_enabledNotified) return;
  // Set before the hook runs: a hook that calls setEnabled comes back here and is compared with
  // the new state.
  m_enabledNotified = now;
  if (now)
    runHook("onEnable", &Component::onEnable);
  else
    runHook("onDisable", &Component::onDisable);
}

void Component::runHook(const char* what, void (Component::*hook)()) {
  // Same handling as the frame loop's: the error is logged, the caller goes on.
  try {
    (this->*hook)();
  } catch (const std::exception& e) {
    core::Log::error(
        core::format("[Engine] {0} of {1} failed: {2}", what, core::dynamicTypeName(*this), e.what()));
  } catch (...) {
    core::Log::error(
        core::format("[Engine] {0} of {1} failed: unknown error", what, core::dynamicTypeName(*this)));
  }
}

RoutineHandle Component::startRoutine(Routine routine) {
  return engine().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

}  // namespace engine
