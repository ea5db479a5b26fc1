#include "platform/engine/Component.h"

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
  return m_enabled && !m_destroying && m_object && m_object->activeInHierarchy();
}

void Component::refreshEnabledState() {
  bool now = isActiveAndEnabled();
  if (now == m_enabledNotified) return;
  m_enabledNotified = now;
  if (now)
    onEnable();
  else
    onDisable();
}

RoutineHandle Component::startRoutine(Routine routine) {
  return engine().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

}  // namespace engine
