#pragma once
// Character elements: animals and, below them, humanoids. A character is
// one object from a content package (loaded after its dependency
// packages) whose animator has a body layer (0) and a face layer (1); every
// state carries a CharacterStateMachineBehaviour naming its clip, category
// and pose. Clips are switched through the integer parameters "bodyHash"
// and "faceHash", which receive the name hash of a clip. The element picks
// random idles for a pose, walks the character along points as one timed
// sequence of moves and turns, and keeps it on the floor. A humanoid adds
// the one-hand actions and look-at of its ElementActionIK.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "courseware/elements/ObjectElement.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "world/CharacterStateMachineBehaviour.h"

namespace engine {
class Animator;
class AudioSource;
class Transform;
}  // namespace engine

class ElementActionIK;

class AnimalElement : public ObjectElement {
 public:
  /// The animator's integer parameter of the body layer.
  static constexpr const char* BodyHashParameter = "bodyHash";
  /// The animator's integer parameter of the face layer.
  static constexpr const char* FaceHashParameter = "faceHash";

  explicit AnimalElement(std::string id);
  /// The object keys, then "dependencies", "bodyAnim" and "faceAnim".
  explicit AnimalElement(const nlohmann::json& item);
  ~AnimalElement() override;

  // CoursewareElement / ObjectElement
  int GetElementType() const override { return static_cast<int>(ElementType::Animal); }
  /// Dependency packages in order, then the character's own package.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  /// Hiding forgets the current clips; showing re-reads the state descriptions (no animation starts).
  void SetActive(bool active) override;
  std::string LayerName() const override { return "Animal"; }

  /// The blended switch: nothing while hidden; a non-empty, changed clip becomes current and its parameter is set.
  void SetAnimations(const std::string& bodyClip, const std::string& faceClip);
  /// SetAnimations with the states' clips; nothing without a body state, no face change without a face state.
  void SetAnimationStates(const CharacterStateMachineBehaviour* bodyState,
                          const CharacterStateMachineBehaviour* faceState);
  /// SetAnimations without the active check, starting a changed clip's state at once.
  void PlayAnimationsImmediately(const std::string& bodyClip, const std::string& faceClip);
  /// PlayIdleForPose with GetCurrentPose.
  void PlayIdle();
  /// A random idle body state of `pose` and a random face idle (either may be none).
  virtual void PlayIdleForPose(AnimationPose pose);
  /// The pose of the current body state; Stand when there is none.
  AnimationPose GetCurrentPose() const;
  /// The first body state whose clip is currentBodyClip; null when there is none.
  const CharacterStateMachineBehaviour* GetCurrentBodyState() const;
  /// The pose of the first body state whose clip is `bodyClip`; Stand when there is none.
  virtual AnimationPose GetPoseOfBodyClip(const std::string& bodyClip) const;
  /// A uniformly random face state of category idle; null when there is none.
  const CharacterStateMachineBehaviour* GetRandomFaceIdle() const;
  /// Animator playback speed 0.
  void PauseAnimation();
  /// Animator playback speed 1.
  void ResumeAnimation();
  /// Walks from where the character stands through points[1..] at `speed` units per second,
  /// turning the short way at 60 degrees per second at the start of each move; replaces a running walk.
  void WalkPath(const std::vector<glm::vec3>& points, float speed, bool onFloor,
                std::function<void()> onComplete = nullptr);
  /// Kills the walk without its completion.
  void StopWalk();
  /// Holds the walk where it is (it stays the current walk).
  void PauseWalk();
  /// Lets a held walk go on.
  void ResumeWalk();
  /// Puts the character on a "Floor" collider found from 0.5 above its feet down to 0.5 below.
  void SnapToFloor();

  /// The animator on the object's root; null before loading.
  engine::Animator* GetAnimator() const;

  // Fields, in the order the element model lists them.
  core::WeakRef<engine::Animator> animator;
  std::vector<CharacterStateMachineBehaviour> bodyStates;
  std::vector<CharacterStateMachineBehaviour> faceStates;
  std::string currentBodyClip;
  std::string currentFaceClip;
  std::optional<std::vector<std::string>> dependencies;
  int dependencyIndex = 0;
  tween::TweenPtr walkSequence;
  glm::vec3 floorProbeOffset{0.0f, 0.5f, 0.0f};

 protected:
  /// Called once the object is built, before the first animations (humanoids attach their IK here).
  virtual void OnObjectBuilt() {}

 private:
  /// Requests dependency `dependencyIndex`, or the own package once they are all in.
  void RequestNext();
  void OnDependencyArrived(std::shared_ptr<engine::ContentPackage> package);
  void OnOwnPackageArrived(std::shared_ptr<engine::ContentPackage> package);
  /// Reads the state descriptions from the animator into bodyStates and faceStates.
  void ReadStates();
  void ApplyFirstAnimations();
  /// The shared steps of the two switches; `immediate` also starts a changed clip's state.
  void ApplyAnimations(const std::string& bodyClip, const std::string& faceClip, bool immediate);

  int m_loadTicket = 0;   // a late package of an older load is dropped
};

class HumanoidElement : public AnimalElement {
 public:
  using AnimalElement::AnimalElement;

  int GetElementType() const override { return static_cast<int>(ElementType::Humanoid); }
  std::string LayerName() const override { return "Humanoid"; }

  /// Whether the object carries an ElementActionIK.
  bool HasActionIK() const;
  /// The object's ElementActionIK, looked up on first use and kept; null without one.
  ElementActionIK* GetActionIK() const;
  /// Whether the right hand holds an ornament.
  bool HasRightHandTarget() const;
  /// The head bone of the IK rig; null without one.
  engine::Transform* GetHeadTransform() const;
  /// The pelvis bone of the IK rig; null without one.
  engine::Transform* GetPelvisTransform() const;
  /// The audio source on the character's object, added when missing; null before loading.
  engine::AudioSource* GetAudioSource();
  /// Holds the current target at the chest at once.
  void TakeInstantly();
  /// Mounts `ornament` on `anchor` ("RightHandAnchor" or "BackAnchor"), scaled by the character's local x scale.
  void MountOrnament(engine::SceneObject* ornament, const std::string& anchor, glm::vec3 localPosition,
                     glm::vec3 localEuler, bool tween);
  /// The right hand reaches to `handPosition` and waits there (speed 0.5).
  void ReachToTake(glm::vec3 handPosition);
  /// Whether the hand stands at its pause point.
  bool IsHandActionMidway() const;
  /// Lets go of the right-hand ornament where it is and returns it; null when none was held.
  engine::SceneObject* DetachRightHandOrnament();
  /// Stops every hand action at once and drops its target.
  void StopHandAction();
  /// Carries the held target down to `handPosition`, then the action runs to its end.
  void ReachToPlace(glm::vec3 handPosition);
  /// Carries the held target out to `handPosition` and waits there.
  void HandOutAndHold(glm::vec3 handPosition);
  /// Lets every paused hand action run on.
  void ResumeHandActions();
  /// Turns the head towards `target` (a humanoid's head bone, else its object); null: nothing to aim at.
  virtual void LookAtElement(ObjectElement* target);
  /// Gives the look-at back and clears its target.
  virtual void ReleaseLookAt();

  /// The ElementActionIK, once looked up.
  mutable core::WeakRef<ElementActionIK> actionIK;

 protected:
  /// Gives the new object its IK rig.
  void OnObjectBuilt() override;
};
