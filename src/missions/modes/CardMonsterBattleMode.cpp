/*
 * Runs the turn cycle of a word battle as a state machine: a drag on a monster leads from Playing
 * to Recording, letting go leads to Evaluating, and the outcome is a kill, a strike back or a
 * retry. An idle timer runs beside it, from taunt to attack, and is stopped when a monster is
 * pressed. Monster objects circulate from the front of the pool into monsters, and through
 * currentMonster back to its end. Prepare must run before StartGame, which takes its camera pose
 * from the stored game point.
 */
#include "missions/modes/CardMonsterBattleMode.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ListExtension.h"
#include "missions/modes/BattleStaging.h"
#include "platform/core/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "world/spawn/SimpleArea.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kShakeSeconds = 0.5f;

// The areas lie behind the game point, seen from the vehicle: the main area 4 units back, the flanks and
// the rear 8 further (the main area's half-depth 2 plus a flank's 6), the flanks a flank's width aside.
constexpr float kMainDistance = 4.0f;
constexpr float kBackDistance = 8.0f;
constexpr float kFlankOffset = 8.0f;
const glm::vec3 kMainExtents{4.0f, 0.0f, 2.0f};
const glm::vec3 kOuterExtents{4.0f, 0.0f, 6.0f};
constexpr int kMainCapacity = 1;
constexpr int kOuterCapacity = 100;

}  // namespace

CardMonsterBattleMode::CardMonsterBattleMode() = default;

// A listener bound to a mode that is gone is skipped by the recogniser.
CardMonsterBattleMode::~CardMonsterBattleMode() = default;

void CardMonsterBattleMode::SetMonsterPool(std::vector<engine::SceneObject*>& pool) { monsterPool = &pool; }

void CardMonsterBattleMode::Prepare(Vehicle* v, bool last, glm::vec3 position, glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  spawnPosition = position;
  spawnRotation = rotation;
  CreateRoamArea(position, rotation);
}

void CardMonsterBattleMode::StartGame(bool isAwakeGame) {
  if (isAwakeGame && !ShowsGuide()) SpeakInstruction();
  core::WeakRef<CardMonsterBattleMode> self(this);
  EnterCombat(BattleStaging::OffsetPose(spawnPosition, spawnRotation, cameraOffset, cameraAngles),
              [self, isAwakeGame] {
                // The callback may run after the mode is gone or stopped, so it goes through the
                // weak reference and gives up in either case.
                CardMonsterBattleMode* mode = self.get();
                if (!mode || mode->IsStopped()) return;
                if (isAwakeGame) {
                  mode->AddGestureListener();
                  mode->RaiseTriggerGame();
                }
                mode->StartIdleTimer();
                // SelectMonster ignores presses in any state but Playing, so nothing can be picked
                // before the camera callback gets here.
                mode->state = BattleState::Playing;
              });
}

// May be called again: the second call finds no pool and empty lists, and first keeps END_GAME
// from being raised twice. The flag has to be read before state turns to Stopped.
void CardMonsterBattleMode::EndGame() {
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  RemoveGestureListener();
  StopIdleTimer();
  if (std::vector<engine::SceneObject*>* pool = monsterPool) {
    // The living ones, and the one last pressed if it is not retired yet (an end inside the answer delay):
    // every object taken goes back, or the mission's next game would find its pool short.
    std::vector<CardMoveMonoBase*> out;
    for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
      if (CardMoveMonoBase* m = ref.get()) out.push_back(m);
    // A monster that is pressed but still living is also in monsters, so it stands in out twice.
    if (CardMoveMonoBase* current = currentMonster.get()) out.push_back(current);
    for (CardMoveMonoBase* m : out) {
      engine::SceneObject* object = &m->sceneObject();
      // Runs before the duplicate check, so a monster listed twice gets this call twice; an
      // override must tolerate that.
      BeforePool(*m);
      // On the second visit the object is already in the pool. Without this check it would be
      // added again, and two later send-outs would share one object.
      if (std::find(pool->begin(), pool->end(), object) != pool->end()) continue;
      m->LeaveArea();
      pool->push_back(object);
    }
    // Covers the whole pool, including objects that were never sent out in this game.
    for (engine::SceneObject* object : *pool) {
      if (!object) continue;
      if (auto* m = object->getComponent<CardMoveMonoBase>()) m->Sleep();
    }
  }
  // The list stays the mission's, with its objects: only the reference goes.
  monsterPool = nullptr;
  areas.clear();
  monsters.clear();
  currentMonster = nullptr;
  vehicle = nullptr;
  BattleGameMode::EndGame();
  // Raised last, when the mode has already let go of its pool, areas and monsters.
  if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

void CardMonsterBattleMode::ShowMonsterTip() {
  if (CardMoveMonoBase* m = currentMonster.get()) m->ShowHeadIcon(ShowsEnglishTip());
}

bool CardMonsterBattleMode::ShowsEnglishTip() const { return true; }

void CardMonsterBattleMode::SelectMonster(engine::SceneObject* monsterObject) {
  if (state != BattleState::Playing || !monsterObject) return;
  CardMoveMonoBase* m = LivingMonsterOf(monsterObject);
  if (!m) return;
  // Leaving Playing first makes a second press a no-op until the turn is over, so currentMonster
  // cannot change during a reading.
  state = BattleState::Recording;
  HideHint();
  currentMonster = m;
  m->Lock();
  m->Selected();
  StopIdleTimer();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data});
}

void CardMonsterBattleMode::ReleaseMonster() {
  // An Ended drag that began on empty ground arrives here in Playing and is ignored.
  if (state != BattleState::Recording) return;
  state = BattleState::Evaluating;
  if (CardMoveMonoBase* m = currentMonster.get()) m->Unselected();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
}

void CardMonsterBattleMode::OnGesture(const gui::Gesture& gesture) {
  if (gesture.kind != gui::GestureKind::Drag) return;
  if (gesture.phase == gui::GesturePhase::Started) {
    if (engine::SceneObject* hit = RaycastAnimal(gesture.startPosition)) SelectMonster(hit);
  } else if (gesture.phase == gui::GesturePhase::Ended) {
    // The end position does not matter: the finger may have slid off the monster and the reading
    // still goes to evaluation.
    ReleaseMonster();
  }
}

std::shared_ptr<SimpleArea> CardMonsterBattleMode::FindMainArea() const {
  for (const std::shared_ptr<SimpleArea>& area : areas)
    if (area->isHighestPriority()) return area;
  return nullptr;
}

// Searches living monsters only, so a killed one that has not left the main area yet neither
// taunts nor attacks.
CardMoveMonoBase* CardMonsterBattleMode::FindMainAreaMonster() const {
  const std::shared_ptr<SimpleArea> main = FindMainArea();
  if (!main) return nullptr;
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
    if (CardMoveMonoBase* m = ref.get(); m && m->activeArea == main) return m;
  return nullptr;
}

std::shared_ptr<SimpleArea> CardMonsterBattleMode::PickArea() const {
  // The first area, in list order, among the enterable ones holding the fewest.
  std::shared_ptr<SimpleArea> best;
  for (const std::shared_ptr<SimpleArea>& area : areas) {
    if (!area->enterable()) continue;
    // With the main area full and the others holding 1, 0 and 0, the second flank wins: the strict
    // comparison keeps the rear's equal 0 from replacing it.
    if (!best || area->count() < best->count()) best = area;
  }
  return best;
}

float CardMonsterBattleMode::GetNextDelay() const { return 1.0f; }

// Picks the step by the main monster's condition: already smoking, it goes straight to a fresh
// attack countdown; otherwise the taunt comes first.
void CardMonsterBattleMode::StartIdleTimer() {
  CardMoveMonoBase* main = FindMainAreaMonster();
  if (main && main->isFart()) {
    Timer::Cancel(idleTimer);
    idleTimer = After(idleAttackDelay, [this] { OnIdleAttack(); });
    return;
  }
  // A countdown still running is kept, so repeated calls do not push the taunt further away.
  if (idleTimer && !idleTimer->isDone()) return;
  idleTimer = After(idleTauntDelay, [this] { OnIdleTaunt(); });
}

void CardMonsterBattleMode::OnIdleTaunt() {
  CardMoveMonoBase* main = FindMainAreaMonster();
  // Nobody to taunt: the chain rests until the child's next press clears the spent timer.
  if (!main) return;
  main->Fart();
  idleTimer = After(idleAttackDelay, [this] { OnIdleAttack(); });
}

void CardMonsterBattleMode::OnIdleAttack() {
  idleTimer = nullptr;
  // No monster can be pressed while the attack plays; OnIdleAttackEnd turns the colliders on again
  // on both paths below.
  SetCollidersEnabled(false);
  // The life is taken before the attack animation starts, and the result is carried along to
  // decide whether the idle chain goes on.
  const bool alive = HitLife(GetLifeDamage(), GetLifeLossDelay());
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  CardMoveMonoBase* main = FindMainAreaMonster();
  if (!main) {
    // Without an attacker there is no animation to wait for, so the end step runs at once.
    OnIdleAttackEnd(nullptr, alive);
    return;
  }
  main->Lock();
  core::WeakRef<CardMonsterBattleMode> self(this);
  core::WeakRef<CardMoveMonoBase> attacker(main);
  main->Attack(GetAttackDuration(), [self, attacker, alive] {
    if (CardMonsterBattleMode* mode = self.get(); mode && !mode->HasEnded())
      mode->OnIdleAttackEnd(attacker.get(), alive);
  });
}

void CardMonsterBattleMode::OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive) {
  // EndGame clears vehicle, so an ended game stops here.
  if (!vehicle) return;
  SetCollidersEnabled(true);
  if (attacker) {
    attacker->StopAttack();
    attacker->Unlock();
  }
  // With no life left, or in any state but Playing, the idle chain is not restarted.
  if (alive && state == BattleState::Playing) StartIdleTimer();
}

void CardMonsterBattleMode::AttackMonster() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  // Where the tip hid the English while held, it joins the Chinese now; the next turn hides it.
  if (!ShowsEnglishTip()) m->ShowHeadIcon(true);
  m->GetHit();
  const glm::vec3 at = m->getHitPosition();
  AddCoins(at);
  ShowScore(at);
  // Off the living list before Death, so the idle chain, collider switching and presses no longer
  // find it. currentMonster still holds it for RetireMonster.
  RemoveLiving(m);
  m->Death();
  if (ShowsEnglishTip()) m->HideHeadIcon();
}

void CardMonsterBattleMode::MonsterStrikesBack() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  if (!ShowsEnglishTip()) m->ShowHeadIcon(true);
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, GetAttackDuration());
  // Keeps the child from pressing another monster during the strike back; OnMonsterAttackEnd lifts
  // this before it hands over to OnStruckBack.
  SetCollidersEnabled(false);
  core::WeakRef<CardMonsterBattleMode> self(this);
  m->Attack(GetAttackDuration(), [self] {
    if (CardMonsterBattleMode* mode = self.get(); mode && !mode->HasEnded()) mode->OnMonsterAttackEnd();
  });
}

void CardMonsterBattleMode::OnMonsterAttackEnd() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  m->StopAttack();
  if (ShowsEnglishTip()) m->HideHeadIcon();
  SetCollidersEnabled(true);
  ShowScore(m->getHitPosition());
  OnStruckBack(*m);
}

void CardMonsterBattleMode::RetrySpeech() {
  if (IsStopped()) return;
  // Set before the timer starts, so the same monster can be pressed again at once; Unlock below
  // undoes the Lock from SelectMonster.
  state = BattleState::Playing;
  if (CardMoveMonoBase* m = currentMonster.get()) {
    m->Unlock();
    m->HideHeadIcon();
  }
  StartIdleTimer();
}

// With no rotation and the game point at the origin, the main area is centred at z -4 and reaches
// from -6 to -2. The rear is centred at z -12, from -18 to -6, and the flanks at x 8 and -8, so
// neighbouring areas touch without overlapping. The order of the list decides ties in PickArea.
void CardMonsterBattleMode::CreateRoamArea(glm::vec3 position, glm::quat rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 main = position - kMainDistance * forward;
  const glm::vec3 rear = main - kBackDistance * forward;
  areas.clear();
  areas.push_back(std::make_shared<SimpleArea>(main, kMainExtents, rotation, 0, kMainCapacity));
  areas.push_back(std::make_shared<SimpleArea>(rear + kFlankOffset * right, kOuterExtents, rotation, 1, kOuterCapacity));
  areas.push_back(std::make_shared<SimpleArea>(rear - kFlankOffset * right, kOuterExtents, rotation, 1, kOuterCapacity));
  areas.push_back(std::make_shared<SimpleArea>(rear, kOuterExtents, rotation, 2, kOuterCapacity));
}

bool CardMonsterBattleMode::SpawnMonster(const ContentRef<WordData>& word) {
  CardMoveMonoBase* m = TakeFromPool(word);
  if (!m) return false;
  m->Spawn(PickArea(), spawnRotation);
  return true;
}

void CardMonsterBattleMode::RetireMonster() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  const std::shared_ptr<SimpleArea> main = FindMainArea();
  if (main && m->activeArea == main && !monsters.empty()) {
    // The retiring monster should already be off the living list, as after AttackMonster, or it
    // could be drawn as its own successor.
    std::optional<core::WeakRef<CardMoveMonoBase>> pick = ListExtension::Random(monsters);
    if (CardMoveMonoBase* next = pick ? pick->get() : nullptr) {
      next->EnterArea(main);
      next->Dash();
    }
  }
  BeforePool(*m);
  m->LeaveArea();
  m->Sleep();
  if (monsterPool) monsterPool->push_back(&m->sceneObject());
  // Once back in the pool it must not stay current, or EndGame would handle it as still taken.
  currentMonster = nullptr;
}

// Reaches only monsters on the living list at the moment of the call; one killed earlier keeps the
// collider state it had.
void CardMonsterBattleMode::SetCollidersEnabled(bool enabled) {
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters) {
    CardMoveMonoBase* m = ref.get();
    if (!m) continue;
    for (engine::BoxCollider* collider : m->sceneObject().getComponentsInChildren<engine::BoxCollider>())
      collider->setEnabled(enabled);
  }
}

void CardMonsterBattleMode::RaiseTriggerGame() {
  ObjectArray args{GetGameType()};
  CardMoveMonoBase* first = monsters.empty() ? nullptr : monsters.front().get();
  // An empty reference is sent when there is no living monster, so listeners always get two
  // arguments.
  args.push_back(first ? first->data : ContentRef<WordData>{});
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
}

// Walks from the hit object up through its parents: a hit on a part fails at the part itself and
// matches one or more levels up. A killed monster is no longer listed, so pressing it gives null.
CardMoveMonoBase* CardMonsterBattleMode::LivingMonsterOf(engine::SceneObject* object) const {
  // The collider hit may sit on a part below the monster.
  for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
      if (CardMoveMonoBase* m = ref.get(); m && &m->sceneObject() == &t->sceneObject()) return m;
  }
  return nullptr;
}

CardMoveMonoBase* CardMonsterBattleMode::TakeFromPool(const ContentRef<WordData>& word) {
  std::vector<engine::SceneObject*>* pool = monsterPool;
  while (pool && !pool->empty()) {
    engine::SceneObject* object = pool->front();
    // Erased before it is checked, so a null entry or one without the component leaves the
    // mission's list for good and the loop moves on.
    pool->erase(pool->begin());
    CardMoveMonoBase* m = object ? object->getComponent<CardMoveMonoBase>() : nullptr;
    if (!m) {
      core::Log::warning("[CardMonsterBattleMode] a pool object without a card monster is left out");
      continue;
    }
    m->SetData(word);
    Vehicle* v = vehicle.get();
    m->SetTarget(v ? &v->sceneObject().transform() : nullptr);
    // Listed as living before it has an area; SpawnMonster gives it one afterwards.
    monsters.push_back(m);
    return m;
  }
  core::Log::warning("[CardMonsterBattleMode] the monster pool is empty: nothing is sent out");
  return nullptr;
}

void CardMonsterBattleMode::RemoveLiving(CardMoveMonoBase* monster) {
  const core::WeakRef<CardMoveMonoBase> ref(monster);
  // A monster that is not listed changes nothing.
  std::erase(monsters, ref);
}
