#include "platform/engine/CameraBrain.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/VirtualCamera.h"

namespace engine {

CameraBrain::CameraBrain() = default;

CameraBrain::~CameraBrain() {
  if (m_registered && Engine::exists()) Engine::current().removeFrameService(m_service);
}

void CameraBrain::onEnable() {
  engine().addFrameService(m_service);
  m_registered = true;
}

void CameraBrain::onDisable() {
  engine().removeFrameService(m_service);
  m_registered = false;
}

void CameraBrain::updateNow() {
  VirtualCamera* camera = VirtualCamera::live();
  if (!camera) return;
  // A cut: a camera that has just become live is placed without damping,
  // so the first picture of a new shot is its settled pose.
  const bool cut = m_active.get() != camera;
  m_active = camera;
  camera->updateState(kUp, cut ? -1.0f : static_cast<float>(Time::deltaTime()));
  const Transform& pose = camera->transform();
  transform().setPosition(pose.position());
  transform().setRotation(pose.rotation());
}

}  // namespace engine
