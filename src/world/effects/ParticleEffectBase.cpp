/*
 * Places a particle object, hands it to a UI graph and later starts its particle system through a
 * weak reference.
 */
#include "world/effects/ParticleEffectBase.h"

#include <glm/vec3.hpp>

ParticleEffectBase::ParticleEffectBase(gui::UIGraph* parents, engine::SceneObject* particle, int scale)
    : m_parents(parents), m_particle(particle) {
  // Without an object m_particleSystem stays empty, so Play does nothing.
  if (!particle) return;
  m_particleSystem = particle->getComponent<engine::ParticleSystem>();
  particle->transform().setPosition(glm::vec3(0.0f, 0.0f, -1142.0f));
  particle->transform().setLocalScale(glm::vec3(static_cast<float>(scale)));
  if (parents) parents->setNativeObject(particle);
}

void ParticleEffectBase::Play() {
  if (engine::ParticleSystem* system = m_particleSystem.get()) system->play();
}
