/*
 * Runs a reading battle against one monster, with an optional mushroom as its side effect.
 * SetMonster, Init and SetMushroom prepare the stage, and StartGame hands control to the gesture
 * listener once the confrontation is over. NextTurn then opens another reading or lays out the
 * ending on three timers. The mushroom is muted while the monster is held, grows when the
 * monster's attack ends and explodes after the last pass. Its explosion is detached for that
 * moment and has to be put back before the mushroom is let go.
 */
#include "missions/modes/PhraseBattleMode.h"

#include <algorithm>
#include <utility>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "missions/modes/BattleStaging.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kExplodeShrink = 0.7f;
constexpr float kExplodeSeconds = 0.4f;
constexpr float kRunAwayDelay = 0.5f;
constexpr float kExplodeDelay = 1.0f;
constexpr float kFinishDelay = 1.5f;

}  // namespace

PhraseBattleMode::PhraseBattleMode() : PhraseMonsterBattleMode({-4.0f, 180.0f, 0.0f}) {}

PhraseBattleMode::~PhraseBattleMode() = default;

void PhraseBattleMode::SetMonster(engine::SceneObject* object) {
  BindMonster(object);
  WakeMonster();
}

void PhraseBattleMode::SetMushroom(engine::SceneObject* object, glm::vec3 position, glm::vec3 eulerAngles) {
  mushroom = object;
  if (object) BattleStaging::PlaceProp(*object, position, eulerAngles);
}

void PhraseBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                            glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  Monster* m = monster.get();
  if (auto* phrase = dynamic_cast<PhraseGameItem*>(gameItem.get())) {
    // The phrase is kept on the monster, not in the mode, so it only lands if SetMonster has bound
    // one before.
    if (m) m->SetData(phrase->data);
  } else if (!dynamic_cast<PhraseListGameItem*>(gameItem.get())) {
    core::Log::warning("[PhraseBattleMode] the game item carries no phrase");
  }
  PlaceMonster(position, rotation);
}

void PhraseBattleMode::StartGame(bool /*isAwakeGame*/) {
  UnmuteMushroom();
  core::WeakRef<PhraseBattleMode> self(this);
  ConfrontMonster([self] {
    PhraseBattleMode* mode = self.get();
    // The mode may be gone by the time the confrontation ends; then neither listener nor timer is
    // started.
    if (!mode) return;
    mode->AddGestureListener();
    mode->BeginTurn();
    mode->StartIdleTimer();
    mode->state = BattleState::Playing;
  });
}

bool PhraseBattleMode::IsComplete() const { return GetRemainingCount() == 0; }

float PhraseBattleMode::GetLifeLossDelay() const { return 1.0f; }

// Clamped, so passes beyond the third still give 0 and IsComplete stays true.
int PhraseBattleMode::GetRemainingCount() const { return std::max(0, RequiredReadings - correctCount); }

void PhraseBattleMode::NextTurn() {
  if (IsStopped() || isPaused) return;
  HidePopup();
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  PlayResultLine();
  if (!IsPassed() && ShowsHint()) ShowPhraseHint();
  if (!complete) {
    StartIdleTimer();
    BeginTurn();
    return;
  }
  StopIdleTimer();
  // A stopped game (a retry, the last life) neither runs away nor explodes, even before its EndGame.
  if (!IsFinalVictory()) {
    After(kRunAwayDelay, [this] {
      if (IsStopped()) return;
      if (Monster* m = monster.get()) m->RunAway();
    });
  }
  After(kExplodeDelay, [this] {
    if (!IsStopped()) ExplodeMushroom();
  });
  // The explosion starts at 1.0 s and shrinks the mushroom for 0.4 s, so it is back in place at
  // about 1.4 s, before this timer at 1.5 s. Keep that order when changing the constants.
  After(kFinishDelay, [this] { FinishGame(); });
}

void PhraseBattleMode::PlayResultLine() { PlayPhraseResultLine(RunAwayLine); }

void PhraseBattleMode::HitMonster(Monster& m) { m.GetHit(hitDamage); }

void PhraseBattleMode::OnHeld(Monster& /*monster*/) { MuteMushroom(); }

void PhraseBattleMode::OnLetGo() { UnmuteMushroom(); }

void PhraseBattleMode::OnMonsterAttackEnd() {
  // With the monster already dropped, neither the base's step nor the mushroom's growth may
  // follow.
  if (!monster.get()) return;
  PhraseMonsterBattleMode::OnMonsterAttackEnd();
  Own(BattleStaging::GrowProp(mushroom.get(), MushroomMaxScale));
}

void PhraseBattleMode::ReleaseStage() {
  // Cut short, the shrink would leave the explosion detached and the next one would take the wrong child.
  if (tween::TweenPtr shrink = std::exchange(m_explodeTween, nullptr); shrink && shrink->isActive()) shrink->kill(true);
  // Only after the kill above: completing the shrink runs FinishExplosion, which needs the
  // mushroom still set to hang the explosion back under it.
  BattleStaging::ResetProp(mushroom.get());
  mushroom = nullptr;
}

bool PhraseBattleMode::ShowsHint() const { return true; }

void PhraseBattleMode::BeginTurn() {
  RaiseTriggerGame();
  RaiseRefreshCount();
}

void PhraseBattleMode::MuteMushroom() { BattleStaging::SetPropSound(mushroom.get(), false); }

void PhraseBattleMode::UnmuteMushroom() { BattleStaging::SetPropSound(mushroom.get(), true); }

void PhraseBattleMode::RaiseRefreshCount() {
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_GAME_COUNT, {GetRemainingCount()});
}

void PhraseBattleMode::ExplodeMushroom() {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  engine::Transform& t = object->transform();
  // A mushroom without children has no explosion, and child(-1) would be asked for below.
  if (t.childCount() == 0) return;
  engine::Transform& explosion = t.child(t.childCount() - 1);
  m_explosion = &explosion.sceneObject();
  // Saved before the detach, which rewrites the local values to keep the world pose.
  m_explosionPose = {explosion.localPosition(), explosion.localRotation(), explosion.localScale()};
  // Out of the mushroom, so the explosion keeps its size while the mushroom shrinks.
  explosion.setParent(nullptr, true);
  explosion.sceneObject().setActive(true);
  core::WeakRef<PhraseBattleMode> self(this);
  // Relative to the present scale: a mushroom grown to 2.0 shrinks to 1.4.
  m_explodeTween = tween::scaleTo(t, t.localScale() * kExplodeShrink, kExplodeSeconds);
  m_explodeTween->onComplete([self] {
    if (PhraseBattleMode* mode = self.get()) mode->FinishExplosion();
  });
}

void PhraseBattleMode::FinishExplosion() {
  m_explodeTween = nullptr;
  engine::SceneObject* explosion = m_explosion.get();
  m_explosion = nullptr;
  engine::SceneObject* object = mushroom.get();
  if (!explosion) return;
  // Hidden before the mushroom is checked, so a detached explosion does not stay visible when the
  // mushroom has gone.
  explosion->setActive(false);
  if (!object) return;
  explosion->transform().setParent(&object->transform(), false);
  // The saved local pose is written back because the explosion's own values were world values
  // while it had no parent.
  explosion->transform().setLocalPosition(m_explosionPose.position);
  explosion->transform().setLocalRotation(m_explosionPose.rotation);
  explosion->transform().setLocalScale(m_explosionPose.scale);
}
