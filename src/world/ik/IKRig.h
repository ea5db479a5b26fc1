#pragma once
// Gives a loaded character its hand and head actions: the biped solver
// (bones found by their usual names, BipedSolver::boneName), the
// interaction system and the look-at solver on the character's root, then
// ElementActionIK, which finds them there when it is created. Content
// templates carry objects only, so whoever loads a humanoid calls this.

#include "platform/engine/SceneObject.h"
#include "world/ik/ElementActionIK.h"

class IKRig {
 public:
  /// The root's ElementActionIK, added with its solvers when it has none.
  static ElementActionIK& Attach(engine::SceneObject& root);
};
