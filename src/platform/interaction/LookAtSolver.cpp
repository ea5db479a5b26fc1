/*
 * Turns the spine and head bones towards an aim, which is either a scene object or a fixed point.
 * Each late update sets the bones back to their stored rest rotation and turns them from there,
 * spine first. m_driving says that the stored rests are in force; restore gives them back when
 * aiming stops, the bones are replaced or the component is disabled.
 */
#include "platform/interaction/LookAtSolver.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/interaction/BipedSolver.h"

namespace interaction {
namespace {

/// The shortest turn that takes direction `from` to direction `to` (both non-zero).
glm::quat turnBetween(glm::vec3 from, glm::vec3 to) {
  from = glm::normalize(from);
  to = glm::normalize(to);
  // Rounding can push the dot product just past 1, where acos gives NaN.
  float d = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
  glm::vec3 axis = glm::cross(from, to);
  // Parallel directions have no cross product to serve as an axis, and normalizing a zero vector
  // gives NaN.
  if (glm::dot(axis, axis) < 1e-12f) {
    if (d > 0) return glm::quat(1, 0, 0, 0);
    // Opposite directions: any axis across `from` will do.
    axis = glm::cross(from, glm::vec3(0, 1, 0));
    // A direction along y has no cross product with y either, so x is used.
    if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(from, glm::vec3(1, 0, 0));
  }
  return glm::angleAxis(std::acos(d), glm::normalize(axis));
}

void turnTowards(engine::Transform& bone, glm::vec3 aim, float amount) {
  glm::vec3 toAim = aim - bone.position();
  // An aim at the bone's own position gives no direction to turn to.
  if (amount <= 0.0f || glm::dot(toAim, toAim) < 1e-12f) return;
  glm::quat rest = bone.rotation();
  glm::quat full = turnBetween(rest * engine::kForward, toAim);
  // Amount 0.5 of a 90 degree turn gives 45 degrees. The turn is in world space, so it multiplies
  // the rest rotation from the left.
  bone.setRotation(glm::slerp(glm::quat(1, 0, 0, 0), full, glm::clamp(amount, 0.0f, 1.0f)) * rest);
}

}  // namespace

void LookAtSolver::setBones(engine::Transform* spine, engine::Transform* head) {
  // Must run before the new bones are stored, so the old ones do not stay turned.
  restore();
  m_spine = spine ? &spine->sceneObject() : nullptr;
  m_head = head ? &head->sceneObject() : nullptr;
}

engine::Transform* LookAtSolver::boneOf(const core::WeakRef<engine::SceneObject>& own, bool head) const {
  // An own bone that is set decides alone: once it is gone the result is null, without falling
  // back to the BipedSolver.
  if (own.isSet()) {
    engine::SceneObject* o = own.get();
    return o && !o->isDestroying() ? &o->transform() : nullptr;
  }
  if (const auto* biped = sceneObject().getComponent<BipedSolver>()) return head ? biped->headBone() : biped->bone(Bone::Spine);
  return nullptr;
}

engine::Transform* LookAtSolver::spine() const { return boneOf(m_spine, false); }
engine::Transform* LookAtSolver::head() const { return boneOf(m_head, true); }

void LookAtSolver::setTarget(engine::SceneObject* target) {
  m_target = target;
  // Object and point exclude each other, so when the object dies no older point takes over and
  // aiming ends.
  m_targetPoint.reset();
}

void LookAtSolver::setTargetPosition(glm::vec3 worldPoint) {
  m_target.reset();
  m_targetPoint = worldPoint;
}

void LookAtSolver::clearTarget() {
  m_target.reset();
  m_targetPoint.reset();
}

engine::SceneObject* LookAtSolver::target() const {
  engine::SceneObject* t = m_target.get();
  return t && !t->isDestroying() ? t : nullptr;
}

std::optional<glm::vec3> LookAtSolver::aimPoint() const {
  if (engine::SceneObject* t = target()) return t->transform().position();
  return m_targetPoint;
}

void LookAtSolver::restore() {
  // Without this check a second call would write old rotations over bones no longer being aimed.
  if (!m_driving) return;
  m_driving = false;
  for (Rest* rest : {&m_restSpine, &m_restHead})
    if (engine::SceneObject* bone = rest->bone.get()) bone->transform().setLocalRotation(rest->local);
}

void LookAtSolver::onDisable() { restore(); }

void LookAtSolver::onLateUpdate() {
  std::optional<glm::vec3> aim = aimPoint();
  engine::Transform* spineBone = spine();
  engine::Transform* headBone = head();
  // One bone is enough to aim with; the other is then skipped.
  if (!aim || weight <= 0.0f || (!spineBone && !headBone)) {
    restore();
    return;
  }
  // Start from the rest pose of the bones aimed with, taking it when aiming begins or a bone changed.
  auto begin = [&](Rest& rest, engine::Transform* bone) {
    engine::SceneObject* object = bone ? &bone->sceneObject() : nullptr;
    if (!m_driving || rest.bone.get() != object) {
      // The bone changed while aiming, so the former one gets its rest back before the new rest is
      // taken.
      if (m_driving)
        if (engine::SceneObject* old = rest.bone.get()) old->transform().setLocalRotation(rest.local);
      rest.bone = object;
      if (bone) rest.local = bone->localRotation();
    }
    // Without this reset partial turns would add up: at amount 0.5, 90 degrees off would shrink to
    // 45, then 22.5, frame after frame.
    if (bone) bone->setLocalRotation(rest.local);
  };
  begin(m_restSpine, spineBone);
  begin(m_restHead, headBone);
  // Set only after both calls, since begin reads it to tell whether a stored rest is still valid.
  m_driving = true;
  if (spineBone) turnTowards(*spineBone, *aim, weight * bodyWeight);
  // Comes after the spine, whose turn may have moved the head, so the head aims from where it now
  // is.
  if (headBone) turnTowards(*headBone, *aim, weight * headWeight);
}

}  // namespace interaction
