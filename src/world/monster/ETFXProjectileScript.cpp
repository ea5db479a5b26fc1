/*
 * Flies a projectile at its target and settles what happens on arrival. Fire stores the target and
 * callback, turns and pushes the body, and starts the flying and muzzle effects. Both collision
 * events lead to touched, which lets through only the first contact with the stored target and
 * hands over to impact. There the trails are detached before the projectile is destroyed, and the
 * callback comes last.
 */
#include "world/monster/ETFXProjectileScript.h"

#include <glm/gtx/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneObject.h"

namespace {

constexpr double kMuzzleLife = 1.5;
constexpr double kChildTrailLife = 2.0;
constexpr double kTrailLife = 3.0;
constexpr double kEffectLife = 3.0;
constexpr double kImpactLife = 5.0;

glm::quat fromTo(glm::vec3 from, glm::vec3 to) {
  // A vector of almost no length has no direction and cannot be normalised, so the result is the
  // identity, meaning no turn.
  if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::rotation(glm::normalize(from), glm::normalize(to));
}

/// Takes an object out of its parent where it stands and lets it live `seconds` more.
void release(engine::SceneObject& object, double seconds) {
  object.transform().setParent(nullptr, true);
  engine::destroy(object, seconds);
}

}  // namespace

void ETFXProjectileScript::onAwake() {
  if (!sceneObject().getComponent<engine::Rigidbody>()) sceneObject().addComponent<engine::Rigidbody>();
}

void ETFXProjectileScript::Fire(engine::SceneObject* target, glm::vec3 attackPosition,
                                std::function<void()> OnCollided) {
  this->target = target;
  this->OnCollided = std::move(OnCollided);
  engine::Transform& t = transform();
  // Must come before the push and the effects, which take their direction from the turned
  // transform.
  t.lookAt(attackPosition);
  if (auto* body = sceneObject().getComponent<engine::Rigidbody>())
    body->addForce(t.forward() * BULLET_SPEED, engine::ForceMode::Force);
  if (engine::SceneObject* effect = projectileParticle.instantiate(t.position(), t.rotation())) {
    // As a child the effect travels with the projectile; shedTrails also relies on finding it
    // below this transform.
    effect->transform().setParent(&t, true);
    projectileParticleCopy = effect;
  }
  if (engine::SceneObject* muzzle = muzzleParticle.instantiate(t.position(), t.rotation())) {
    muzzleParticleCopy = muzzle;
    engine::destroy(*muzzle, kMuzzleLife);
  }
}

void ETFXProjectileScript::onCollisionEnter(const engine::Collision& collision) { touched(collision.sceneObject()); }

void ETFXProjectileScript::onTriggerEnter(engine::BoxCollider& other) { touched(&other.sceneObject()); }

void ETFXProjectileScript::touched(engine::SceneObject* other) {
  // One contact may arrive both as a collision and as a trigger, and more can follow before the
  // object is gone; hasCollided lets a single one count.
  if (hasCollided || isDestroying() || !other) return;
  engine::SceneObject* aimed = target.get();
  if (!aimed || other != aimed) return;   // walls, other monsters, and anything once the target is gone
  hasCollided = true;
  impact();
}

void ETFXProjectileScript::impact() {
  engine::Transform& t = transform();
  // With the default normal, which is up, the turn from up is the identity and the impact keeps
  // its upright pose.
  if (engine::SceneObject* hit = impactParticle.instantiate(t.position(), fromTo(engine::kUp, impactNormal))) {
    impactParticleCopy = hit;
    engine::destroy(*hit, kImpactLife);
  }
  // Runs before shedChildTrails, so trails detached here have left the subtree and keep their 3
  // seconds instead of being found again and given 2.
  shedTrails();
  // Before the projectile is marked for removal: a marked subtree can no
  // longer be searched or moved, and these trails must outlive it.
  shedChildTrails();
  if (engine::SceneObject* effect = projectileParticleCopy.get()) engine::destroy(*effect, kEffectLife);
  engine::destroy(sceneObject());
  // A copy: the shooter's callback may fire again, replacing this one.
  if (auto callback = OnCollided) callback();
}

void ETFXProjectileScript::shedTrails() {
  const std::string effect = projectileParticle.name();
  for (const std::string& trail : trailParticles) {
    // The path is relative to the projectile: an effect "Bolt" with a trail "Smoke" is looked up
    // as "Bolt/Smoke". A name that is not found is logged and the remaining trails are still
    // handled.
    engine::Transform* found = transform().find(effect + "/" + trail);
    if (!found) {
      core::Log::error("[ETFXProjectileScript] no trail " + effect + "/" + trail + " to shed");
      continue;
    }
    release(found->sceneObject(), kTrailLife);
  }
}

void ETFXProjectileScript::shedChildTrails() {
  const std::vector<engine::ParticleSystem*> systems = sceneObject().getComponentsInChildren<engine::ParticleSystem>();
  // The first system found is the projectile's own look; it goes with it.
  std::vector<core::WeakRef<engine::SceneObject>> trails;
  // Owners are collected first and released afterwards, so the hierarchy does not change during
  // the selection; the weak references skip an owner that has gone by then.
  for (std::size_t i = 1; i < systems.size(); ++i) {
    engine::SceneObject& owner = systems[i]->sceneObject();
    if (owner.name().find("Trail") != std::string::npos) trails.emplace_back(&owner);
  }
  for (const auto& trail : trails)
    if (engine::SceneObject* o = trail.get()) release(*o, kChildTrailLife);
}

std::unique_ptr<engine::Component> ETFXProjectileScript::clone() const {
  // Target, callback, hasCollided and the live effect copies stay at their defaults, so the copy
  // is ready for its own Fire. A new configuration field has to be added here, or copies lose it.
  auto copy = std::make_unique<ETFXProjectileScript>();
  copy->impactParticle = impactParticle;
  copy->projectileParticle = projectileParticle;
  copy->muzzleParticle = muzzleParticle;
  copy->trailParticles = trailParticles;
  copy->impactNormal = impactNormal;
  return copy;
}
