/*
 * Moves a character's hand by moving the target object that an interaction binds it to. StartOn
 * places the target, writes its two events and starts the effector; the events call back into this
 * component by handler name, and tweens carry the target between places. The dynamic actions share
 * DynamicEntity, m_move and m_ActionMidDuring: OnHandDynamic makes the target, while
 * OneHandOutPause and OnHandDynamicRelease do nothing without one. The plain action keeps its own
 * target in m_EntityGroup. Look-at control passes back and forth between callers and the
 * interaction system.
 */
#include "world/ik/ElementActionIK.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/interaction/Anchors.h"
#include "world/ik/IKTargetTemplates.h"

namespace {

constexpr float kLookAtWeight = 1.0f;
constexpr float kLookAtBodyWeight = 0.1f;
constexpr float kLookAtHeadWeight = 0.7f;
constexpr float kOverTime = 0.5f;       // event 0 on the interaction clock: the hand arrives
constexpr float kCompleteTime = 5.0f;   // event 1: the action ends
// Used for stopping and for the instant take; it stays set on the system until another speed is
// written.
constexpr float kInstantSpeed = 10000.0f;
constexpr float kRunOnSpeed = 0.5f;

}  // namespace

// A distance of 1.6 gives 2 s; 0.04 would give 0.05 s and so becomes 0.15 s. Equal points also
// give 0.15 s, so a tween never gets a zero duration.
double ElementActionIK::ActionDuration(glm::vec3 a, glm::vec3 b) {
  const double seconds = static_cast<double>(glm::distance(a, b)) / 0.8;
  return seconds < 0.1 ? 0.15 : seconds;
}

// The names registered here must match the handler strings passed to StartOn, since the events
// find their handlers by text.
ElementActionIK::ElementActionIK() {
  // The handlers live in this component, so they cannot outlive it.
  addMessageHandler("OnDynamicActionOver", [this] { OnDynamicActionOver(); });
  addMessageHandler("OnDynamicActionComplete", [this] { OnDynamicActionComplete(); });
  addMessageHandler("OnDynamicActionMoment", [this] { OnDynamicActionMoment(); });
  addMessageHandler("OneHandActionComplete", [this] { OneHandActionComplete(); });
  addMessageHandler("OnPickUpOver", [this] { OnPickUpOver(); });
  addMessageHandler("OneHandActionOver", [this] { OneHandActionOver(); });
}

// The solvers are looked up only here, so they must be on the object before this component is
// added. One that is absent leaves an empty reference, which the methods below check before use.
void ElementActionIK::onAwake() {
  m_interactionSystem = sceneObject().getComponent<interaction::InteractionSystem>();
  m_lookAt = sceneObject().getComponent<interaction::LookAtSolver>();
  m_fullBody = sceneObject().getComponent<interaction::BipedSolver>();
  if (auto* system = m_interactionSystem.get()) system->lookAt().setSolver(m_lookAt.get());
  auto find = [this](const char* text) -> engine::SceneObject* {
    engine::Transform* found = interaction::findActiveNameContaining(transform(), text);
    return found ? &found->sceneObject() : nullptr;
  };
  m_BackAnchor = find("BackAnchor");
  m_RightHandTakeAnchor = find("RightHandTakeAnchor");
  m_RightHand = find("RightHandAnchor");
  m_LeftHand = find("LeftHandAnchor");
  ApplyLookAtWeights();
}

// A held target is parented under the take anchor and may already be going down with the
// character, so one that is being destroyed is skipped. The move is killed first because it drives
// the target's transform.
void ElementActionIK::onDestroy() {
  KillMove();
  for (EntityGroup* group : {DynamicEntity.get(), m_EntityGroup.get()})
    if (group && !group->sceneObject().isDestroying()) engine().destroy(group->sceneObject());
  DynamicEntity.reset();
  m_EntityGroup.reset();
}

engine::Transform* ElementActionIK::headBone() const {
  auto* solver = m_fullBody.get();
  return solver ? solver->headBone() : nullptr;
}

engine::Transform* ElementActionIK::pelvisBone() const {
  auto* solver = m_fullBody.get();
  return solver ? solver->pelvisBone() : nullptr;
}

void ElementActionIK::ApplyLookAtWeights() {
  if (auto* solver = m_lookAt.get()) {
    solver->weight = kLookAtWeight;
    solver->bodyWeight = kLookAtBodyWeight;
    solver->headWeight = kLookAtHeadWeight;
  }
}

// ---- ornaments

void ElementActionIK::Mount(core::WeakRef<engine::SceneObject>& slot,
                            const core::WeakRef<engine::SceneObject>& mountPoint, engine::SceneObject* value) {
  // Without a mount point the object goes to the scene root at its world place, yet the slot still
  // records it, so the Has...Target() queries answer by the slot and not by the parent.
  if (value) {
    engine::SceneObject* point = mountPoint.get();
    value->transform().setParent(point ? &point->transform() : nullptr, true);
  } else if (engine::SceneObject* mounted = slot.get()) {
    mounted->transform().setParent(nullptr, true);
  }
  slot = value;
}

void ElementActionIK::RightHandOrnament(engine::SceneObject* value) { Mount(m_RightHandTarget, m_RightHand, value); }
void ElementActionIK::LeftHandOrnament(engine::SceneObject* value) { Mount(m_LeftHandTarget, m_LeftHand, value); }
void ElementActionIK::BackAnchorOrnament(engine::SceneObject* value) { Mount(m_BackTarget, m_BackAnchor, value); }

void ElementActionIK::FreeMoungtingOrnament(engine::SceneObject* target, const std::string& anchor,
                                            glm::vec3 localEuler, glm::vec3 localPosition, float scale, bool tween) {
  if (!target) return;
  if (anchor == "BackAnchor")
    BackAnchorOrnament(target);
  else if (anchor == "RightHandAnchor")
    RightHandOrnament(target);
  engine::Transform& t = target->transform();
  // Mounting keeps the world pose, which rewrites the local one, so the angles and position are
  // set after it. They are applied even when the anchor name matched nothing.
  t.setLocalEulerAngles(localEuler);
  // A zero or broken scale would put the prop at infinity: place it as at scale 1.
  if (!std::isfinite(scale) || std::fabs(scale) < 1e-6f) {
    core::Log::warning(core::format("[ElementActionIK] {0} mounts {1} with scale {2}; using 1", name(), target->name(), scale));
    scale = 1.0f;
  }
  // The scale only divides the offset and is not applied to the prop: an offset of 0.2 at scale 2
  // becomes 0.165.
  const glm::vec3 local = localPosition * 1.65f / scale;
  if (tween)
    tween::localMoveTo(t, local, 0.2);
  else
    t.setLocalPosition(local);
}

// ---- look-at

void ElementActionIK::LookAtTarget(engine::SceneObject* target) {
  interaction::LookAtSolver* solver = m_lookAt.get();
  if (!solver) return;
  // Takes the solver away from the interaction system while a caller steers it; ReleaseLookAt
  // gives it back.
  if (auto* system = m_interactionSystem.get()) system->lookAt().setSolver(nullptr);
  solver->setEnabled(true);
  // OneHandTakeMoment sets the body and head weights to zero, so they are restored before each new
  // look-at.
  ApplyLookAtWeights();
  solver->setTarget(target);
}

void ElementActionIK::LookAtPos(glm::vec3 position) {
  interaction::LookAtSolver* solver = m_lookAt.get();
  if (!solver) return;
  if (auto* system = m_interactionSystem.get()) system->lookAt().setSolver(nullptr);
  solver->setEnabled(true);
  ApplyLookAtWeights();
  solver->setTargetPosition(position);
}

void ElementActionIK::ReleaseLookAt() {
  interaction::LookAtSolver* solver = m_lookAt.get();
  if (!solver) return;
  if (auto* system = m_interactionSystem.get()) system->lookAt().setSolver(solver);
  solver->clearTarget();
}

// ---- hand actions

engine::Transform& ElementActionIK::TakeAnchor() {
  engine::SceneObject* anchor = m_RightHandTakeAnchor.get();
  return anchor && !anchor->isDestroying() ? anchor->transform() : transform();
}

// The speed belongs to the whole interaction system, not to this one action. Both events are
// written before the start, so the run already carries its handlers. Returns false without a
// system or an interaction object, though the group has been moved by then.
bool ElementActionIK::StartOn(EntityGroup& group, glm::vec3 position, bool pause, const std::string& overHandler,
                              const std::string& completeHandler, interaction::Effector effector, float speed) {
  group.transform().setPosition(position);
  interaction::InteractionSystem* system = m_interactionSystem.get();
  if (system) system->setSpeed(speed);
  group.SetActionCompleteListenerEvent(completeHandler, &sceneObject(), kCompleteTime, false);
  group.SetActionOverListenerEvent(overHandler, &sceneObject(), kOverTime, pause);
  interaction::InteractionObject* object = group.interactionObject.get();
  return system && object && system->startInteraction(effector, object, true);
}

bool ElementActionIK::OnHandDynamic(glm::vec3 position, IKActionEnum kind, bool pause, const std::string& overHandler,
                                    interaction::Effector effector, float speed) {
  // Stored for OnDynamicActionOver, which reads it when the hand arrives; the stop below leaves it
  // alone.
  IsPause = pause;
  OneHandDynamicStop();
  m_ActionMidDuring = false;
  if (!DynamicEntity) {
    engine::SceneObject* target = IKTargetTemplates::Instantiate(kind);
    if (!target) return false;
    DynamicEntity = target->getComponent<EntityGroup>();
  }
  EntityGroup* group = DynamicEntity.get();
  return group && StartOn(*group, position, pause, overHandler, "OnDynamicActionComplete", effector, speed);
}

// Called before each new move is stored, so at most one tween drives the dynamic target.
void ElementActionIK::KillMove() {
  if (m_move) m_move->kill();
  m_move.reset();
}

// Stops the plain one-hand action's interaction too, since stopAll covers the whole system, but
// keeps its target in m_EntityGroup for reuse.
void ElementActionIK::OneHandDynamicStop() {
  if (auto* system = m_interactionSystem.get()) {
    system->setSpeed(kInstantSpeed);
    system->stopAll();
  }
  KillMove();
  if (EntityGroup* group = DynamicEntity.get()) engine().destroy(group->sceneObject());
  DynamicEntity.reset();
  m_ActionMidDuring = false;
}

// Reached through event 0. Without the pause flag nothing is carried, and the mid-action flag
// stays true until the action completes or is replaced.
void ElementActionIK::OnDynamicActionOver() {
  m_ActionMidDuring = true;
  ReleaseLookAt();
  if (!IsPause) return;
  EntityGroup* group = DynamicEntity.get();
  if (!group) return;
  // Take-hold: carry the target (and the hand bound to it) to where the take anchor is now.
  const glm::vec3 to = TakeAnchor().position();
  // The duration is fixed at the start: a target 1.2 away from the anchor takes 1.5 s.
  const double seconds = ActionDuration(to, group->transform().position());
  KillMove();
  m_move = tween::moveTo(group->transform(), to, seconds);
  // The weak reference lets the callback do nothing if this component is gone when the tween ends.
  m_move->onComplete([self = core::WeakRef<ElementActionIK>(this)] {
    if (ElementActionIK* ik = self.get()) ik->OnTakeHoldArrived();
  });
}

void ElementActionIK::OnTakeHoldArrived() {
  m_move.reset();
  m_ActionMidDuring = false;
  // Held at the chest: the target now moves with the character.
  if (EntityGroup* group = DynamicEntity.get()) {
    group->transform().setParent(&TakeAnchor(), true);
    // The tween aimed at where the anchor stood when the move began; zeroing the local position
    // closes the gap if the character has moved since.
    group->transform().setLocalPosition(glm::vec3(0.0f));
  }
}

void ElementActionIK::OnDynamicActionComplete() {
  m_ActionMidDuring = false;
  KillMove();
  if (EntityGroup* group = DynamicEntity.get()) engine().destroy(group->sceneObject());
  DynamicEntity.reset();
}

void ElementActionIK::MoveDynamicTarget(glm::vec3 position, void (ElementActionIK::*arrived)()) {
  EntityGroup* group = DynamicEntity.get();
  if (!group) return;
  KillMove();
  engine::Transform& t = group->transform();
  // Leaves the take anchor first, so the character's own motion no longer shifts the target on its
  // way to a world position.
  t.setParent(nullptr, true);
  m_move = tween::moveTo(t, position, ActionDuration(position, t.position()));
  m_move->onComplete([self = core::WeakRef<ElementActionIK>(this), arrived] {
    if (ElementActionIK* ik = self.get()) (ik->*arrived)();
  });
}

// The flag is false while the target travels and true again in OnOutArrived, so a caller polling
// it can tell when the hand is out.
void ElementActionIK::OneHandOutPause(glm::vec3 position) {
  if (!DynamicEntity) return;
  m_ActionMidDuring = false;
  MoveDynamicTarget(position, &ElementActionIK::OnOutArrived);
}

void ElementActionIK::OnOutArrived() {
  m_move.reset();
  m_ActionMidDuring = true;
}

void ElementActionIK::OnHandDynamicRelease(glm::vec3 position) {
  if (!DynamicEntity) return;
  m_ActionMidDuring = false;
  MoveDynamicTarget(position, &ElementActionIK::OnReleaseArrived);
}

void ElementActionIK::OnReleaseArrived() {
  m_move.reset();
  interaction::InteractionSystem* system = m_interactionSystem.get();
  // Set before resuming: after OneHandTakeMoment the system still has the instant speed, and the
  // rest of the action would run at it.
  if (system) system->setSpeed(kRunOnSpeed);
  m_ActionMidDuring = true;
  if (system) system->resumeAll();
}

void ElementActionIK::OneHandTakeMoment() {
  // Passes OnDynamicActionMoment, whose body is empty, instead of OnDynamicActionOver, so no carry
  // starts and m_ActionMidDuring stays false.
  OnHandDynamic(TakeAnchor().position(), IKActionEnum::SingleHandTake1, true, "OnDynamicActionMoment",
                interaction::Effector::RightHand, kInstantSpeed);
  if (EntityGroup* group = DynamicEntity.get()) {
    group->transform().setParent(&TakeAnchor(), true);
    group->transform().setLocalPosition(glm::vec3(0.0f));
  }
  // ReleaseLookAt does not restore these weights; the next LookAtTarget or LookAtPos does.
  if (auto* solver = m_lookAt.get()) {
    solver->bodyWeight = 0.0f;
    solver->headWeight = 0.0f;
  }
}

void ElementActionIK::OneHandDynamicResumeAll() {
  if (auto* system = m_interactionSystem.get()) system->resumeAll();
}

void ElementActionIK::OneHandAction(glm::vec3 position, IKActionEnum kind, bool pause, const std::string& overHandler,
                                    interaction::Effector effector, float speed) {
  // The kind counts only when the target is made; later calls reuse the kept target whatever kind
  // they pass.
  if (!m_EntityGroup) {
    engine::SceneObject* target = IKTargetTemplates::Instantiate(kind);
    if (!target) return;
    m_EntityGroup = target->getComponent<EntityGroup>();
  }
  if (EntityGroup* group = m_EntityGroup.get())
    StartOn(*group, position, pause, overHandler, "OneHandActionComplete", effector, speed);
}

void ElementActionIK::PickUp(glm::vec3 position) {
  OneHandAction(position, IKActionEnum::SingleHandTake1, false, "OnPickUpOver", interaction::Effector::RightHand, 0.5f);
}
