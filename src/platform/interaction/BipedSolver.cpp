/*
 * Maps effectors to bones and bones to the scene objects that carry them. Bones are held as weak
 * references in an array indexed by the Bone value, filled by setBone directly or through
 * detectBones. bone() checks the reference on each call, so callers get null once an object is
 * gone.
 */
#include "platform/interaction/BipedSolver.h"

#include "platform/interaction/Anchors.h"

namespace interaction {

std::string_view effectorName(Effector effector) {
  switch (effector) {
    case Effector::Body: return "Body";
    case Effector::LeftHand: return "LeftHand";
    case Effector::RightHand: return "RightHand";
    case Effector::LeftFoot: return "LeftFoot";
    case Effector::RightFoot: return "RightFoot";
  }
  return "";
}

std::string_view BipedSolver::boneName(Bone bone) {
  switch (bone) {
    case Bone::Pelvis: return "Pelvis";
    case Bone::Spine: return "Spine";
    case Bone::Head: return "Head";
    case Bone::LeftHand: return "LeftHand";
    case Bone::RightHand: return "RightHand";
    case Bone::LeftFoot: return "LeftFoot";
    case Bone::RightFoot: return "RightFoot";
  }
  return "";
}

engine::Transform* BipedSolver::bone(Bone bone) const {
  // The enum value is the index, so Bone must stay numbered from 0 and kBoneCount must match its
  // length.
  engine::SceneObject* object = m_bones[static_cast<std::size_t>(bone)].get();
  return object && !object->isDestroying() ? &object->transform() : nullptr;
}

void BipedSolver::setBone(Bone bone, engine::Transform* transform) {
  m_bones[static_cast<std::size_t>(bone)] = transform ? &transform->sceneObject() : nullptr;
}

// Replaces bones set earlier too: a name that is not found leaves that bone unset.
void BipedSolver::detectBones() {
  for (int i = 0; i < kBoneCount; ++i) {
    Bone b = static_cast<Bone>(i);
    setBone(b, findActiveNamed(transform(), boneName(b)));
  }
}

Bone BipedSolver::boneOf(Effector effector) {
  switch (effector) {
    // The body has no bone of its own name; it is moved by the pelvis.
    case Effector::Body: return Bone::Pelvis;
    case Effector::LeftHand: return Bone::LeftHand;
    case Effector::RightHand: return Bone::RightHand;
    case Effector::LeftFoot: return Bone::LeftFoot;
    case Effector::RightFoot: return Bone::RightFoot;
  }
  return Bone::Pelvis;
}

}  // namespace interaction
