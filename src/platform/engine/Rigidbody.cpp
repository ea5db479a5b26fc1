/*
 * Keeps each body in a shared list from constructor to destructor, and stores what the physics
 * step later reads from it.
 */
#include "platform/engine/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<Rigidbody*>& registry() {
  static std::vector<Rigidbody*> bodies;
  return bodies;
}

}  // namespace

Rigidbody::Rigidbody() { registry().push_back(this); }

Rigidbody::~Rigidbody() { std::erase(registry(), this); }

const std::vector<Rigidbody*>& Rigidbody::allBodies() { return registry(); }

void Rigidbody::setMass(float mass) {
  // Mass divides forces at the step, so zero, negative, NaN and infinite values leave the old one.
  if (mass > 0.0f && std::isfinite(mass)) m_mass = mass;
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  if (mode == ForceMode::Impulse) m_impulse += force;
  else m_force += force;
}

std::unique_ptr<Component> Rigidbody::clone() const {
  // The constructor lists the copy in allBodies() at once.
  auto copy = std::make_unique<Rigidbody>();
  copy->m_velocity = m_velocity;
  copy->m_mass = m_mass;
  copy->m_useGravity = m_useGravity;
  return copy;
}

}  // namespace engine
