/*
 * Adds only what the root lacks, so a second call returns the same ElementActionIK and adds
 * nothing.
 */
#include "world/ik/IKRig.h"

ElementActionIK& IKRig::Attach(engine::SceneObject& root) {
  if (ElementActionIK* existing = root.getComponent<ElementActionIK>()) return *existing;
  auto* biped = root.getComponent<interaction::BipedSolver>();
  // Bones are detected only for a solver added here; an existing one keeps its setup.
  if (!biped) {
    biped = &root.addComponent<interaction::BipedSolver>();
    biped->detectBones();
  }
  if (!root.getComponent<interaction::InteractionSystem>()) root.addComponent<interaction::InteractionSystem>();
  if (!root.getComponent<interaction::LookAtSolver>()) root.addComponent<interaction::LookAtSolver>();
  return root.addComponent<ElementActionIK>();
}
