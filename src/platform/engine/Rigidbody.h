#pragma once
// A body that moves by its own velocity on the physics step (Physics.h):
// each step applies the forces added since the last one, gravity when asked
// for, then moves the object's world position by velocity × step. Nothing
// pushes it back: a contact is reported, the body goes on. Its box is the
// object's BoxCollider; without one the body sweeps as a point.
//
//   auto& body = shot.addComponent<engine::Rigidbody>();
//   body.addForce(shot.transform().forward() * 1000.0f);   // 20 units/s after one 0.02 s step at mass 1

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

/// How addForce's vector changes the velocity at the next step.
enum class ForceMode {
  Force,     // Δv = F · step / mass
  Impulse,   // Δv = F / mass
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// World units per second.
  glm::vec3 velocity() const { return m_velocity; }
  void setVelocity(glm::vec3 velocity) { m_velocity = velocity; }
  /// Greater than 0; other values are ignored.
  float mass() const { return m_mass; }
  void setMass(float mass);
  /// Whether Physics::gravity accelerates it (off unless set).
  bool useGravity() const { return m_useGravity; }
  void setUseGravity(bool use) { m_useGravity = use; }

  /// Adds to the change of velocity applied at the next step (forces of one step add up).
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

  /// A copy with the same velocity, mass and gravity flag; no pending force.
  std::unique_ptr<Component> clone() const override;

  /// Every body alive, in creation order.
  static const std::vector<Rigidbody*>& allBodies();

 private:
  friend class Physics;

  glm::vec3 m_velocity{0.0f};
  float m_mass = 1.0f;
  bool m_useGravity = false;
  glm::vec3 m_force{0.0f};     // Force mode, summed until the next step
  glm::vec3 m_impulse{0.0f};   // Impulse mode, likewise
};

}  // namespace engine
