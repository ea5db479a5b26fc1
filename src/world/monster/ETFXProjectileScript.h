#pragma once
// The projectile that vehicles and monsters shoot: Fire aims it at a point,
// gives its body one push and starts its flying effect; it then flies on by
// itself (constant velocity, no gravity) and reacts only to the first touch
// of the target it was fired at, where it plays its impact, sheds its
// trails, removes itself at the end of that frame and calls the shooter
// back. The target is held weakly: a projectile whose target is gone flies
// on and never calls back. Needs a collider on its object (its box sweeps;
// without one it sweeps as a point); the body is added when missing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "world/spawn/ObjectTemplate.h"

namespace engine {
class Rigidbody;
class SceneObject;
}

class ETFXProjectileScript : public engine::Component {
 public:
  static constexpr float BULLET_SPEED = 1000.0f;   // the push, a force over one physics step

  ObjectTemplate impactParticle;         // effect templates from the content
  ObjectTemplate projectileParticle;
  ObjectTemplate muzzleParticle;         // may be empty
  std::vector<std::string> trailParticles;   // names of trails inside the projectile effect
  glm::vec3 impactNormal{0.0f, 1.0f, 0.0f};
  bool hasCollided = false;
  core::WeakRef<engine::SceneObject> target;
  std::function<void()> OnCollided;

  // The live copies of the effect templates; empty until made or once gone.
  core::WeakRef<engine::SceneObject> impactParticleCopy;
  core::WeakRef<engine::SceneObject> projectileParticleCopy;
  core::WeakRef<engine::SceneObject> muzzleParticleCopy;

  /// Aims at attackPosition, pushes the body and starts the effects; OnCollided runs at the target's first touch.
  virtual void Fire(engine::SceneObject* target, glm::vec3 attackPosition, std::function<void()> OnCollided);

  /// A copy with the same templates, trails and normal (not fired).
  std::unique_ptr<engine::Component> clone() const override;

 protected:
  void onAwake() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::BoxCollider& other) override;

 private:
  void touched(engine::SceneObject* other);
  void impact();
  void shedTrails();
  void shedChildTrails();
};
