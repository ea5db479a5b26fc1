#pragma once
// Character elements: animals and, below them, humanoids. Their loading,
// animator and hand actions come with the character family; until then
// these classes only fix what the timeline and the behaviours call on them.

#include <string>

#include "courseware/elements/ObjectElement.h"
#include "world/CharacterStateMachineBehaviour.h"

class AnimalElement : public ObjectElement {
 public:
  using ObjectElement::ObjectElement;

  int GetElementType() const override { return static_cast<int>(ElementType::Animal); }
  std::string LayerName() const override { return "Animal"; }

  /// The pose of the first body state whose clip is `bodyClip`; Stand when there is none.
  virtual AnimationPose GetPoseOfBodyClip(const std::string& bodyClip) const = 0;
  /// Plays an idle body animation of `pose`.
  virtual void PlayIdleForPose(AnimationPose pose) = 0;
};

class HumanoidElement : public AnimalElement {
 public:
  using AnimalElement::AnimalElement;

  int GetElementType() const override { return static_cast<int>(ElementType::Humanoid); }
  std::string LayerName() const override { return "Humanoid"; }

  /// Turns the head towards `target` (a humanoid's head bone, else its object); null: nothing to aim at.
  virtual void LookAtElement(ObjectElement* target) = 0;
  /// Gives the look-at back and clears its target.
  virtual void ReleaseLookAt() = 0;
};
