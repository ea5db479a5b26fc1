/*
 * Drives a vehicle along its path and handles the camera, driver, weapon and damage models that go
 * with it. RoamMove or KeepMove sets the remaining distance, onUpdate calls Move while some is
 * left, and CompletedMove brings the vehicle to rest. Parts are looked up once by resolveParts,
 * which several methods call themselves so that they also work before onStart. Camera changes
 * either jump through setCameraPose or glide through addGlide, which keeps its tweens in tweeners
 * for Pause and Resume.
 */
#include "world/vehicle/Vehicle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "framework/utils/UtilsText.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/ETFXProjectileScript.h"

namespace {

// An empty path means a part left out and gives null without a log line; only a path that finds
// nothing is reported.
engine::SceneObject* findBelow(engine::Transform& root, const std::string& path) {
  if (path.empty()) return nullptr;
  engine::Transform* found = root.find(path);
  if (!found) core::Log::error("[Vehicle] no child at " + path);
  return found ? &found->sceneObject() : nullptr;
}

}  // namespace

// ---- set-up ---------------------------------------------------------------

void Vehicle::onStart() { resolveParts(); }

void Vehicle::resolveParts() {
  if (m_partsResolved) return;
  // The flag is set before the lookups, so a part that is not found is not searched for or logged
  // again.
  m_partsResolved = true;
  if (!normalVehicle) normalVehicle = findBelow(transform(), normalVehiclePath);
  if (!brokenVehicle) brokenVehicle = findBelow(transform(), brokenVehiclePath);
  if (!weapon) weapon = findBelow(transform(), weaponPath);
  if (!vehicleAnimator)
    if (engine::SceneObject* normal = normalVehicle.get()) vehicleAnimator = normal->getComponentInChildren<engine::Animator>();
  setVehicleAnimatorSpeed(0.0f);
  if (!audioSource) audioSource = sceneObject().getComponent<engine::AudioSource>();
}

engine::BoxCollider* Vehicle::collider() const { return sceneObject().getComponent<engine::BoxCollider>(); }

void Vehicle::setVehicleAnimatorSpeed(float speed) {
  if (engine::Animator* animator = vehicleAnimator.get()) animator->setSpeed(speed);
}

void Vehicle::SetCamera(engine::SceneObject& cameraObject) {
  camera = &cameraObject;
  // The parent comes first, because the pose that follows is in the vehicle's space.
  cameraObject.transform().setParent(&transform());
  setCameraPose(initPerspective.start);
}

void Vehicle::SetAvatar(engine::SceneObject& avatarObject) {
  avatar = &avatarObject;
  engine::Transform& t = avatarObject.transform();
  t.setParent(&transform());
  t.setLocalScale(glm::vec3(3.0f));
  t.setLocalPosition(humanDriveLocalPosition);
  avatarAnimator = avatarObject.getComponentInChildren<engine::Animator>();
  if (engine::Animator* animator = avatarAnimator.get()) animator->setTrigger("Sit");
}

// ---- driving --------------------------------------------------------------

void Vehicle::onUpdate() {
  if (remainingDistance > 0.0f) Move();
}

// Runs the follower's step, reports progress as a share of the roam, then fires the trigger if it
// is due. With a total of 40 and 10 remaining, the callback gets 30 / 40 = 0.75.
void Vehicle::Move() {
  QzFollower::Move();
  // A roam of no length (no key point ahead) has nothing left to drive.
  if (OnUpdateMove) OnUpdateMove(totalDistance > 0.0f ? (totalDistance - remainingDistance) / totalDistance : 1.0f);
  if (remainingDistance < triggerDistance) {
    // Reset before the callback runs, so that a trigger distance set by a roam started inside it
    // is not overwritten.
    triggerDistance = kNoTrigger;
    // Out of the field first: the trigger may start the next roam with a trigger of its own.
    auto trigger = std::move(OnTriggerMove);
    OnTriggerMove = nullptr;
    if (trigger) trigger();
  }
}

// Brings the animation, the camera and the pending perspective call to rest. With false, as from
// StopMove, OnCompletedMove is not run and stays stored until the next RoamMove replaces it.
void Vehicle::CompletedMove(bool isTriggerCallback) {
  resolveParts();
  setVehicleAnimatorSpeed(0.0f);
  SetDefaultTPPerspective();
  Timer::Cancel(randomPerspectiveCall);
  randomPerspectiveCall.reset();
  if (isTriggerCallback && OnCompletedMove) {
    // Out of the field first: the callback may start the next roam, whose end must still be reported.
    auto completed = std::move(OnCompletedMove);
    OnCompletedMove = nullptr;
    completed();
  }
}

void Vehicle::StopMove() {
  QzFollower::StopMove();
  CompletedMove(false);
}

void Vehicle::RoamMove(float minDistance, std::function<void()> OnComplete) {
  OnCompletedMove = std::move(OnComplete);
  if (!path) {
    core::Log::error("path is null");
    return;
  }
  resolveParts();
  // Drops whole laps: 250 travelled on a path of length 100 becomes 50. The test keeps out a zero
  // length, for which fmod gives NaN.
  if (path->length > 0.0f) distanceTravelled = std::fmod(distanceTravelled, path->length);
  const QzPath::WayPoint* target = nullptr;
  const float distance = path->GetMoveDistanceToNextKeyPoint(transform().position(), minDistance, target);
  // Both start equal, so progress begins at 0. The key point is then copied, and spawnPositions
  // and spawnEulerAngles read that copy.
  remainingDistance = totalDistance = distance;
  if (target)
    targetPoint = *target;
  else
    targetPoint.reset();
  setVehicleAnimatorSpeed(1.0f);
  SetDefaultTPPerspective();
}

void Vehicle::RoamMove(float minDistance, std::function<void()> OnComplete, std::function<void(float)> OnUpdate,
                       float triggerDistance_, std::function<void()> OnTrigger) {
  // Set before the shorter overload runs, which does not touch these three fields: called on its
  // own, it leaves them as they were.
  triggerDistance = triggerDistance_;
  OnTriggerMove = std::move(OnTrigger);
  OnUpdateMove = std::move(OnUpdate);
  RoamMove(minDistance, std::move(OnComplete));
}

void Vehicle::KeepMove(bool lockPerspective) {
  resolveParts();
  if (path && path->length > 0.0f) distanceTravelled = std::fmod(distanceTravelled, path->length);
  // FLT_MAX stands for a drive with no set end: no key point is looked up, and targetPoint keeps
  // its earlier value.
  remainingDistance = FLT_MAX;
  setVehicleAnimatorSpeed(1.0f);
  if (lockPerspective) SetDefaultTPPerspective();
}

void Vehicle::Pause() {
  PauseMove();
  for (const auto& t : tweeners) t->pause();
}

void Vehicle::Resume() {
  ResumeMove();
  for (const auto& t : tweeners) t->play();
}

std::vector<glm::vec3> Vehicle::spawnPositions() const {
  return targetPoint ? targetPoint->spawnPositions : std::vector<glm::vec3>{};
}

std::vector<glm::vec3> Vehicle::spawnEulerAngles() const {
  return targetPoint ? targetPoint->spawnEulerAngles : std::vector<glm::vec3>{};
}

// ---- camera ---------------------------------------------------------------

void Vehicle::setCameraPose(const LocalPositionAndEuler& pose) {
  engine::SceneObject* c = camera.get();
  if (!c) return;
  c->transform().setLocalPosition(pose.localPosition);
  c->transform().setLocalEulerAngles(pose.localEulerAngles);
}

void Vehicle::SetDefaultTPPerspective() {
  if (TPPerspectives.empty()) {
    core::Log::error("[Vehicle] no third-person perspective");
    return;
  }
  setCameraPose(TPPerspectives[0]);
}

void Vehicle::SetRandomPerspective() {
  if (TPPerspectives.empty()) {
    core::Log::error("[Vehicle] no third-person perspective");
    return;
  }
  // The upper bound is excluded: three poses give index 0, 1 or 2.
  setCameraPose(TPPerspectives[Utils::getRandom(0, static_cast<int>(TPPerspectives.size()))]);
}

// q and -q describe the same turn, but blending between two quaternions with a negative dot
// product goes the long way round. Negating a target whose dot product is -0.9 makes it 0.9, and
// the camera takes the shorter way.
glm::quat Vehicle::RegulateCameraQuaternion(glm::quat rotation) const {
  engine::SceneObject* c = camera.get();
  if (c && glm::dot(c->transform().rotation(), rotation) < 0.0f) return -rotation;
  return rotation;
}

void Vehicle::addGlide(tween::TweenPtr rotation, tween::TweenPtr position, std::function<void()> OnComplete) {
  rotation->setEase(tween::Ease::OutQuad);
  position->setEase(tween::Ease::OutQuad);
  // The handler holds a weak reference, so it can run after the vehicle is gone; OnComplete is
  // still called then. Only the position tween carries it, so a pair of glides reports once.
  core::WeakRef<Vehicle> self(this);
  position->onComplete([self, OnComplete = std::move(OnComplete)] {
    // The list only lets Pause reach the glides; a finished glide leaves the others running.
    if (Vehicle* v = self.get()) v->tweeners.clear();
    if (OnComplete) OnComplete();
  });
  tweeners.push_back(std::move(rotation));
  tweeners.push_back(std::move(position));
}

// Glides from wherever the camera stands to the end pose. Without a camera OnComplete is not
// called, as in the other two glides.
void Vehicle::SwitchToInitPerspective(std::function<void()> OnComplete) {
  engine::SceneObject* c = camera.get();
  if (!c) {
    core::Log::error("[Vehicle] no camera");
    return;
  }
  engine::Transform& t = c->transform();
  addGlide(tween::localRotateTo(t, initPerspective.end.localEulerAngles, initPerspective.duration),
           tween::localMoveTo(t, initPerspective.end.localPosition, initPerspective.duration), std::move(OnComplete));
}

void Vehicle::SwitchToTPPerspective(std::function<void()> OnComplete) {
  engine::SceneObject* c = camera.get();
  if (!c || TPPerspectives.empty()) {
    core::Log::error(c ? "[Vehicle] no third-person perspective" : "[Vehicle] no camera");
    return;
  }
  engine::Transform& t = c->transform();
  const LocalPositionAndEuler& pose = TPPerspectives[0];
  // One second per unit of distance, at most 1.5: a camera 0.6 away takes 0.6 seconds, one 4 away
  // takes 1.5.
  const float duration = std::clamp(glm::distance(pose.localPosition, t.localPosition()), 0.0f, 1.5f);
  addGlide(tween::localRotateTo(t, pose.localEulerAngles, duration), tween::localMoveTo(t, pose.localPosition, duration),
           std::move(OnComplete));
}

void Vehicle::SwitchToCombatPerspective(glm::vec3 position, glm::quat rotation, std::function<void()> OnComplete) {
  engine::SceneObject* c = camera.get();
  if (!c) {
    core::Log::error("[Vehicle] no camera");
    return;
  }
  engine::Transform& t = c->transform();
  // This glide works in world space, unlike the other two, so the distance is measured from the
  // world position.
  const float duration = std::clamp(glm::distance(position, t.position()), 0.0f, 1.0f);
  addGlide(tween::rotateTo(t, RegulateCameraQuaternion(rotation), duration), tween::moveTo(t, position, duration),
           std::move(OnComplete));
}

engine::Camera* Vehicle::cam() const {
  engine::SceneObject* c = camera.get();
  return c ? c->getComponent<engine::Camera>() : nullptr;
}

float Vehicle::cameraPosY() const {
  engine::SceneObject* c = camera.get();
  return c ? c->transform().position().y : 0.0f;
}

glm::vec3 Vehicle::center() const {
  const engine::BoxCollider* box = collider();
  return transform().position() + (box ? box->localBox().center : glm::vec3(0.0f));
}

// ---- combat ---------------------------------------------------------------

void Vehicle::Attack(engine::SceneObject* target, glm::vec3 targetPosition, std::function<void()> OnCollided) {
  resolveParts();
  if (!target) {
    core::Log::error("[Vehicle] Attack without a target");
    return;
  }
  // StopAttack switches the collider back on and straightens the weapon, so an Attack needs that
  // call after it.
  if (engine::BoxCollider* box = collider()) box->setEnabled(false);
  engine::SceneObject* gun = weapon.get();
  if (gun) gun->transform().lookAt(targetPosition);
  // The bullet starts in front of the target, not at the gun: a target position of (0, 1, 10) with
  // forward (0, 0, -1) gives x = 0 and z = 2. The height is then the weapon's, or the vehicle's
  // own without one.
  glm::vec3 spawn = targetPosition + 8.0f * target->transform().forward();
  spawn.y = gun ? gun->transform().position().y : transform().position().y;
  engine::SceneObject* bullet = bulletPrefab.instantiate(spawn, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!bullet) {
    core::Log::error("[Vehicle] no bullet to fire");
    return;
  }
  ETFXProjectileScript* projectile = bullet->getComponent<ETFXProjectileScript>();
  if (!projectile) {
    core::Log::error("[Vehicle] the bullet " + bullet->name() + " has no ETFXProjectileScript");
    return;
  }
  projectile->Fire(target, targetPosition, std::move(OnCollided));
}

void Vehicle::StopAttack() {
  resolveParts();
  if (engine::BoxCollider* box = collider()) box->setEnabled(true);
  if (engine::SceneObject* gun = weapon.get()) gun->transform().setLocalEulerAngles(glm::vec3(0.0f));
}

void Vehicle::PlayTakeDamageAnimation(bool showBloodScreen, bool shakeCamera, float shakeCameraDuration) {
  if (shakeCamera)
    if (engine::SceneObject* c = camera.get())
      tween::shakePosition(c->transform(), shakeCameraDuration, glm::vec3(0.5f), 10.0f, 90.0f, false, true);
  if (showBloodScreen) TopCmd::inst().PLayBlood();
}

void Vehicle::Broken() {
  resolveParts();
  engine::SceneObject* normal = normalVehicle.get();
  engine::SceneObject* broken = brokenVehicle.get();
  if (!normal || !broken) {
    core::Log::error("[Vehicle] Broken without both models");
    return;
  }
  // A second call stops here, so the driver's trigger and the camera glide do not start again.
  if (broken->activeSelf()) return;
  normal->setActive(false);
  broken->setActive(true);
  if (engine::Animator* animator = avatarAnimator.get()) animator->setTrigger("Stand");
  // The driver ends up 2 to the side of the model along x: a model at x = 0.5 puts the driver at
  // -1.5.
  if (engine::SceneObject* driver = avatar.get())
    driver->transform().setLocalPosition({normal->transform().localPosition().x - 2.0f, 0.0f, 0.0f});
  SwitchToTPPerspective(nullptr);
}

// Undoes Broken for the models and the driver but leaves the camera alone. While the normal model
// is active it returns early, before the animator and the collider are touched.
void Vehicle::Respawn() {
  resolveParts();
  engine::SceneObject* normal = normalVehicle.get();
  engine::SceneObject* broken = brokenVehicle.get();
  if (!normal || !broken) {
    core::Log::error("[Vehicle] Respawn without both models");
    return;
  }
  if (normal->activeSelf()) return;
  normal->setActive(true);
  broken->setActive(false);
  if (engine::Animator* animator = avatarAnimator.get()) animator->setTrigger("Sit");
  if (engine::SceneObject* driver = avatar.get()) driver->transform().setLocalPosition(humanDriveLocalPosition);
  setVehicleAnimatorSpeed(0.0f);
  if (engine::BoxCollider* box = collider()) box->setEnabled(true);
}
