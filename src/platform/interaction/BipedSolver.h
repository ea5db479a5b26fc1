#pragma once
// The bones of a character's biped rig that interactions and the look-at
// move: pelvis, spine (the upper body), head, hands and feet. Bones are
// set by whoever builds the character, or found by name in its subtree.

#include <array>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/interaction/Effector.h"

namespace interaction {

enum class Bone { Pelvis, Spine, Head, LeftHand, RightHand, LeftFoot, RightFoot };

inline constexpr int kBoneCount = 7;

class BipedSolver : public engine::Component {
 public:
  /// The object of each bone's usual name: "Pelvis", "Spine", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot".
  static std::string_view boneName(Bone bone);

  engine::Transform* bone(Bone bone) const;               // null when unset or gone
  void setBone(Bone bone, engine::Transform* transform);
  /// Sets every bone to the first active object of its usual name under this object (itself included), depth first.
  void detectBones();
  engine::Transform* headBone() const { return bone(Bone::Head); }
  engine::Transform* pelvisBone() const { return bone(Bone::Pelvis); }
  /// The bone an effector moves.
  static Bone boneOf(Effector effector);

 private:
  std::array<core::WeakRef<engine::SceneObject>, kBoneCount> m_bones;
};

}  // namespace interaction
