#pragma once
// ElementActionIK: the hand and head actions of a courseware character,
// on the character's root object beside its interaction system, look-at
// solver and biped solver (platform/interaction), which it finds there
// when it is created. The right hand reaches for a target object placed in
// the world (a copy of a built-in IKActionEnum template carrying an
// EntityGroup); the interaction pauses when the hand arrives, and this
// component then carries the target, with the hand bound to it, to the
// take anchor at the chest, out to a point, or down to a point. Props
// (ornaments) are mounted on the right hand, the left hand or the back.
//
// Callers poll IsActionMidDuring: true while the hand stands at its pause
// point (arrived and waiting); false again when the take-hold carry ends,
// when a new action starts, when the action completes and on a stop.
//
// Every move of a target eases linearly over distance / 0.8 seconds; a move
// that would last under 0.1 s lasts 0.15 s instead. Main thread only; the
// handlers named below are called by the interaction events by name.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/interaction/BipedSolver.h"
#include "platform/interaction/Effector.h"
#include "platform/interaction/InteractionSystem.h"
#include "platform/interaction/LookAtSolver.h"
#include "platform/interaction/MessageReceiver.h"
#include "platform/tween/Tween.h"
#include "world/ik/EntityGroup.h"
#include "world/ik/IKActionEnum.h"

class ElementActionIK : public engine::Component, public interaction::MessageReceiver {
 public:
  /// The duration of a target's move from `a` to `b`.
  static double ActionDuration(glm::vec3 a, glm::vec3 b);

  ElementActionIK();

  // Mount points and ornaments (found by name when the component is created).
  core::WeakRef<engine::SceneObject> m_LeftHandTarget;
  core::WeakRef<engine::SceneObject> m_RightHandTarget;
  core::WeakRef<engine::SceneObject> m_BackTarget;
  core::WeakRef<engine::SceneObject> m_RightHandTakeAnchor;
  core::WeakRef<engine::SceneObject> m_RightHand;
  core::WeakRef<engine::SceneObject> m_LeftHand;
  core::WeakRef<engine::SceneObject> m_BackAnchor;
  bool m_ActionMidDuring = false;
  /// The target of the current dynamic action; made on demand, destroyed when the action ends or stops.
  core::WeakRef<EntityGroup> DynamicEntity;
  /// The pause flag of the last dynamic action: whether the hand draws the target back on arrival.
  bool IsPause = false;
  /// The target of the plain one-hand action; made once and kept.
  core::WeakRef<EntityGroup> m_EntityGroup;

  interaction::InteractionSystem* interactionSystem() const { return m_interactionSystem.get(); }
  interaction::LookAtSolver* lookAtSolver() const { return m_lookAt.get(); }
  void lookAtSolver(interaction::LookAtSolver* solver) { m_lookAt = solver; }
  interaction::BipedSolver* fullBodySolver() const { return m_fullBody.get(); }
  /// The head bone of the biped solver; null without one.
  engine::Transform* headBone() const;
  /// The pelvis bone of the biped solver; null without one.
  engine::Transform* pelvisBone() const;

  /// Mounts `target` on "BackAnchor" or "RightHandAnchor" (any other anchor mounts nothing), sets its
  /// local Euler angles, and puts it at localPosition x 1.65 / scale: at once, or over 0.2 s with tween.
  void FreeMoungtingOrnament(engine::SceneObject* target, const std::string& anchor, glm::vec3 localEuler,
                             glm::vec3 localPosition, float scale, bool tween);

  engine::SceneObject* RightHandOrnament() const { return m_RightHandTarget.get(); }
  /// An object: parented under the right-hand mount point, keeping its world place; none: the mounted one is let go in place.
  void RightHandOrnament(engine::SceneObject* value);
  engine::SceneObject* LeftHandOrnament() const { return m_LeftHandTarget.get(); }
  void LeftHandOrnament(engine::SceneObject* value);        // the same on the left-hand mount point
  engine::SceneObject* BackAnchorOrnament() const { return m_BackTarget.get(); }
  void BackAnchorOrnament(engine::SceneObject* value);      // the same on the back mount point
  engine::SceneObject* RightHand() const { return m_RightHand.get(); }
  engine::SceneObject* LeftHand() const { return m_LeftHand.get(); }
  engine::SceneObject* Back() const { return m_BackAnchor.get(); }

  bool IsActionMidDuring() const { return m_ActionMidDuring; }
  bool HasTarget() const { return HasBackTarget() || HasLeftHandTarget() || HasRightHandTarget(); }
  bool HasBackTarget() const { return static_cast<bool>(m_BackTarget); }
  bool HasLeftHandTarget() const { return static_cast<bool>(m_LeftHandTarget); }
  bool HasRightHandTarget() const { return static_cast<bool>(m_RightHandTarget); }
  bool HasBothHandTarget() const { return HasRightHandTarget() && HasLeftHandTarget(); }
  /// True when the right or the left hand has no ornament.
  bool HasOneOfHandTarget() const { return !HasRightHandTarget() || !HasLeftHandTarget(); }

  /// Head and upper body follow `target` (no look-at solver: nothing happens).
  void LookAtTarget(engine::SceneObject* target);
  /// The same towards a world point.
  void LookAtPos(glm::vec3 position);
  /// Gives the look-at solver back to the interaction system and clears its target; the weights stay.
  void ReleaseLookAt();

  /// Stops what runs, places a new target of `kind` at `position` and starts `effector` on it at
  /// `speed`; event 0 at 0.5 (pausing with `pause`) calls `overHandler`, event 1 at 5 completes.
  /// Returns whether the interaction started.
  bool OnHandDynamic(glm::vec3 position, IKActionEnum kind, bool pause, const std::string& overHandler,
                     interaction::Effector effector, float speed);
  /// Stops every interaction at once and drops the target.
  void OneHandDynamicStop();
  /// Carries the held target out to `position`; the hand follows and waits there (mid-action).
  void OneHandOutPause(glm::vec3 position);
  /// Holding at the chest at once: the hand arrives and pauses, the target sits at the take anchor.
  void OneHandTakeMoment();
  /// Lets every paused interaction run on.
  void OneHandDynamicResumeAll();
  /// Carries the held target down to `position`, then lets the action run on to its end.
  void OnHandDynamicRelease(glm::vec3 position);
  /// The plain one-hand action on the kept target (no stop first; "OneHandActionComplete" at its end).
  void OneHandAction(glm::vec3 position, IKActionEnum kind, bool pause, const std::string& overHandler,
                     interaction::Effector effector, float speed);
  /// OneHandAction(position, SingleHandTake1, no pause, "OnPickUpOver", right hand, 0.5).
  void PickUp(glm::vec3 position);

  // Handlers of the interaction events.
  void OnDynamicActionOver();
  void OnDynamicActionComplete();
  void OnDynamicActionMoment() {}
  void OneHandActionComplete() {}
  void OnPickUpOver() {}
  void OneHandActionOver() {}

 protected:
  void onAwake() override;
  /// The targets live in the world, outside the character: they go with it.
  void onDestroy() override;

 private:
  void ApplyLookAtWeights();
  /// Starts `effector` on `group` after placing it and writing its events.
  bool StartOn(EntityGroup& group, glm::vec3 position, bool pause, const std::string& overHandler,
               const std::string& completeHandler, interaction::Effector effector, float speed);
  /// The take anchor, or the character's root when the rig has none.
  engine::Transform& TakeAnchor();
  /// Detaches the dynamic target and moves it to `position`; `arrived` runs when it gets there.
  void MoveDynamicTarget(glm::vec3 position, void (ElementActionIK::*arrived)());
  void OnOutArrived();
  void OnReleaseArrived();
  void OnTakeHoldArrived();
  void KillMove();
  void Mount(core::WeakRef<engine::SceneObject>& slot, const core::WeakRef<engine::SceneObject>& mountPoint,
             engine::SceneObject* value);

  core::WeakRef<interaction::InteractionSystem> m_interactionSystem;
  core::WeakRef<interaction::LookAtSolver> m_lookAt;
  core::WeakRef<interaction::BipedSolver> m_fullBody;
  tween::TweenPtr m_move;   // the running move of the dynamic target
};
