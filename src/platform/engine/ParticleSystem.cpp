/*
 * Enabling, disabling and direct calls drive one playing flag; play() counts only changes from
 * stopped to playing.
 */
#include "platform/engine/ParticleSystem.h"

namespace engine {

void ParticleSystem::play() {
  if (m_playing || !isActiveAndEnabled()) return;
  m_playing = true;
  ++m_plays;
}

void ParticleSystem::stop() { m_playing = false; }

std::unique_ptr<Component> ParticleSystem::clone() const {
  auto copy = std::make_unique<ParticleSystem>();
  // The flag and count are not carried over, so a clone begins stopped at zero.
  copy->playOnAwake = playOnAwake;
  return copy;
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() { m_playing = false; }

}  // namespace engine
