#include "missions/modes/AbilityWordBattleMode.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ListExtension.h"
#include "platform/core/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "platform/tween/Tween.h"
#include "world/spawn/SimpleArea.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kFinishDelay = 1.0f;
constexpr float kShakeSeconds = 0.5f;

// The same stage as the word battle's: the main area 4 units behind the game point, the flanks and the
// rear 8 further (the main area's half-depth 2 plus a flank's 6), the flanks a flank's width aside.
constexpr float kMainDistance = 4.0f;
constexpr float kBackDistance = 8.0f;
constexpr float kFlankOffset = 8.0f;
const glm::vec3 kMainExtents{4.0f, 0.0f, 2.0f};
const glm::vec3 kOuterExtents{4.0f, 0.0f, 6.0f};
constexpr int kMainCapacity = 1;
constexpr int kOuterCapacity = 100;

}  // namespace

AbilityWordBattleMode::AbilityWordBattleMode() = default;

AbilityWordBattleMode::~AbilityWordBattleMode() = default;

void AbilityWordBattleMode::SetMonsterPool(std::vector<engine::SceneObject*>& pool) { monsterPool = &pool; }

void AbilityWordBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                                 glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  spawnPosition = position;
  spawnRotation = rotation;
  CreateRoamArea(position, rotation);
  if (auto* list = dynamic_cast<WordListGameItem*>(gameItem.get())) words = list->datas;
  if (words.empty()) core::Log::warning("[AbilityWordBattleMode] no words: no monster to send out");
  for (int i = 0; i < GetStartCount() && wordIndex < static_cast<int>(words.size()); ++i)
    SpawnMonster(words[static_cast<std::size_t>(wordIndex++)]);
}

void AbilityWordBattleMode::StartGame(bool isAwakeGame) {
  if (isAwakeGame && !ShowsGuide()) SpeakInstruction();
  core::WeakRef<AbilityWordBattleMode> self(this);
  auto afterCamera = [self, isAwakeGame] {
    AbilityWordBattleMode* mode = self.get();
    if (!mode || mode->HasEnded()) return;
    mode->AwaitGuide([mode, isAwakeGame] {
      if (mode->IsStopped()) return;
      if (isAwakeGame) {
        mode->AddGestureListener();
        mode->RaiseTriggerGame();
      }
      mode->StartIdleTimer();
      mode->state = BattleState::Playing;
    });
  };
  Vehicle* v = vehicle.get();
  if (!v) {
    core::Log::warning("[AbilityWordBattleMode] started without a vehicle: the camera stays");
    afterCamera();
    return;
  }
  const glm::vec3 position = spawnPosition + spawnRotation * cameraOffset;
  const glm::quat rotation = spawnRotation * engine::quatFromEuler(cameraAngles);
  v->SwitchToCombatPerspective(position, rotation, afterCamera);
}

void AbilityWordBattleMode::EndGame() {
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  RemoveGestureListener();
  StopIdleTimer();
  if (std::vector<engine::SceneObject*>* pool = monsterPool) {
    // The living ones, and the last one read if it is not retired yet (killed, or running away): every
    // object taken goes back, or the mission's next game would find its pool short.
    std::vector<CardMoveMonoBase*> out;
    for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
      if (CardMoveMonoBase* m = ref.get()) out.push_back(m);
    if (CardMoveMonoBase* current = currentMonster.get()) out.push_back(current);
    for (CardMoveMonoBase* m : out) {
      engine::SceneObject* object = &m->sceneObject();
      tween::killAll(object->transform());   // a retreat must not carry the sleeping object off
      if (std::find(pool->begin(), pool->end(), object) != pool->end()) continue;
      m->LeaveArea();
      pool->push_back(object);
    }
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
  if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

void AbilityWordBattleMode::ReceiveScore(float value) {
  // One scored reading per word: only the reading just released counts (Scored is a score kept over a pause).
  if (state != BattleState::Evaluating && state != BattleState::Scored) return;
  BattleGameMode::ReceiveScore(value);
}

bool AbilityWordBattleMode::IsComplete() const {
  return monsters.empty() && wordIndex >= static_cast<int>(words.size());
}

void AbilityWordBattleMode::ShowMonsterTip() {
  if (CardMoveMonoBase* m = currentMonster.get()) m->ShowHeadIcon(ShowsEnglishTip());
}

int AbilityWordBattleMode::GetStartCount() const { return std::min(MaxLiving, static_cast<int>(words.size())); }

bool AbilityWordBattleMode::ShowsEnglishTip() const { return true; }

void AbilityWordBattleMode::SelectMonster(engine::SceneObject* monsterObject) {
  if (state != BattleState::Playing || !monsterObject) return;
  CardMoveMonoBase* m = LivingMonsterOf(monsterObject);
  if (!m) return;
  state = BattleState::Recording;
  HideHint();
  currentMonster = m;
  m->Lock();
  m->Selected();
  StopIdleTimer();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data});
}

void AbilityWordBattleMode::ReleaseMonster() {
  if (state != BattleState::Recording) return;
  state = BattleState::Evaluating;
  if (CardMoveMonoBase* m = currentMonster.get()) m->Unselected();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
}

void AbilityWordBattleMode::OnGesture(const gui::Gesture& gesture) {
  if (gesture.kind != gui::GestureKind::Drag) return;
  if (gesture.phase == gui::GesturePhase::Started) {
    if (engine::SceneObject* hit = RaycastAnimal(gesture.startPosition)) SelectMonster(hit);
  } else if (gesture.phase == gui::GesturePhase::Ended) {
    ReleaseMonster();
  }
}

std::shared_ptr<SimpleArea> AbilityWordBattleMode::FindMainArea() const {
  for (const std::shared_ptr<SimpleArea>& area : areas)
    if (area->isHighestPriority()) return area;
  return nullptr;
}

CardMoveMonoBase* AbilityWordBattleMode::FindMainAreaMonster() const {
  const std::shared_ptr<SimpleArea> main = FindMainArea();
  if (!main) return nullptr;
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
    if (CardMoveMonoBase* m = ref.get(); m && m->activeArea == main) return m;
  return nullptr;
}

std::shared_ptr<SimpleArea> AbilityWordBattleMode::PickArea() const {
  std::shared_ptr<SimpleArea> best;
  for (const std::shared_ptr<SimpleArea>& area : areas) {
    if (!area->enterable()) continue;
    if (!best || area->count() < best->count()) best = area;
  }
  return best;
}

float AbilityWordBattleMode::GetNextDelay() const { return 1.0f; }

void AbilityWordBattleMode::StartIdleTimer() {
  CardMoveMonoBase* main = FindMainAreaMonster();
  if (main && main->isFart()) {
    Timer::Cancel(idleTimer);
    idleTimer = After(idleAttackDelay, [this] { OnIdleAttack(); });
    return;
  }
  if (idleTimer && !idleTimer->isDone()) return;
  idleTimer = After(idleTauntDelay, [this] { OnIdleTaunt(); });
}

void AbilityWordBattleMode::OnIdleTaunt() {
  CardMoveMonoBase* main = FindMainAreaMonster();
  // Nobody to taunt: the chain rests until the child's next press clears the spent timer.
  if (!main) return;
  main->Fart();
  idleTimer = After(idleAttackDelay, [this] { OnIdleAttack(); });
}

void AbilityWordBattleMode::OnIdleAttack() {
  idleTimer = nullptr;
  SetCollidersEnabled(false);
  const bool alive = HitLife(GetLifeDamage(), GetLifeLossDelay());
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  CardMoveMonoBase* main = FindMainAreaMonster();
  if (!main) {
    OnIdleAttackEnd(nullptr, alive);
    return;
  }
  main->Lock();
  core::WeakRef<AbilityWordBattleMode> self(this);
  core::WeakRef<CardMoveMonoBase> attacker(main);
  main->Attack(GetAttackDuration(), [self, attacker, alive] {
    if (AbilityWordBattleMode* mode = self.get(); mode && !mode->HasEnded()) mode->OnIdleAttackEnd(attacker.get(), alive);
  });
}

void AbilityWordBattleMode::OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive) {
  // The last life stopped the game: the battle stands as the failed screen finds it.
  if (!vehicle || IsStopped()) return;
  SetCollidersEnabled(true);
  if (attacker) {
    attacker->StopAttack();
    attacker->Unlock();
  }
  if (alive && state == BattleState::Playing) StartIdleTimer();
}

void AbilityWordBattleMode::AttackMonster() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  // Where the tip hid the English while held, it joins the Chinese now; the next turn hides it.
  if (!ShowsEnglishTip()) m->ShowHeadIcon(true);
  m->GetHit();
  const glm::vec3 at = m->getHitPosition();
  AddCoins(at);
  ShowScore(at);
  RemoveLiving(m);
  m->Death();
  if (ShowsEnglishTip()) m->HideHeadIcon();
}

void AbilityWordBattleMode::MonsterStrikesBack() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  if (!ShowsEnglishTip()) m->ShowHeadIcon(true);
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, GetAttackDuration());
  SetCollidersEnabled(false);
  core::WeakRef<AbilityWordBattleMode> self(this);
  m->Attack(GetAttackDuration(), [self] {
    if (AbilityWordBattleMode* mode = self.get(); mode && !mode->HasEnded()) mode->OnMonsterAttackEnd();
  });
}

void AbilityWordBattleMode::OnMonsterAttackEnd() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m || IsStopped()) return;
  m->StopAttack();
  if (ShowsEnglishTip()) m->HideHeadIcon();
  SetCollidersEnabled(true);
  ShowScore(m->getHitPosition());
  // Out of the game: it keeps its place in its area until the next turn retires it, but is no longer
  // a living monster, so no press finds it and no turn names it.
  m->RunAway();
  RemoveLiving(m);
}

void AbilityWordBattleMode::RetrySpeech() {
  if (IsStopped()) return;
  state = BattleState::Playing;
  if (CardMoveMonoBase* m = currentMonster.get()) {
    m->Unlock();
    m->HideHeadIcon();
  }
  StartIdleTimer();
}

void AbilityWordBattleMode::NextTurn() {
  if (IsStopped() || isPaused || state == BattleState::Finishing) return;
  if (!ShowsEnglishTip())
    if (CardMoveMonoBase* m = currentMonster.get()) m->HideHeadIcon();
  // A passed and a failed word alike are done: retired first, so its object is back in the pool for
  // the next word.
  RetireMonster();
  if (!IsComplete() && static_cast<int>(monsters.size()) < GetStartCount() &&
      wordIndex < static_cast<int>(words.size()))
    SpawnMonster(words[static_cast<std::size_t>(wordIndex++)]);
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  progress += (1.0f - progress) / static_cast<float>(monsters.size() + 1);
  if (onProgress) onProgress(progress * 0.7f + 0.3f);
  PlayResultLine();
  if (complete) {
    Complete();
    return;
  }
  StartIdleTimer();
  RaiseTriggerGame();
}

void AbilityWordBattleMode::Complete() {
  StopIdleTimer();
  const int readings = correctCount + failCount;
  const float share = readings > 0 ? static_cast<float>(correctCount) / static_cast<float>(readings) : 0.0f;
  // Taken first: the mission may drop this mode from within its report.
  auto report = onAbilityResult;
  After(kFinishDelay, [this] { FinishGame(); });
  if (report) report(GetGameType(), share);
}

void AbilityWordBattleMode::CreateRoamArea(glm::vec3 position, glm::quat rotation) {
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

bool AbilityWordBattleMode::SpawnMonster(const ContentRef<WordData>& word) {
  std::vector<engine::SceneObject*>* pool = monsterPool;
  while (pool && !pool->empty()) {
    engine::SceneObject* object = pool->front();
    pool->erase(pool->begin());
    CardMoveMonoBase* m = object ? object->getComponent<CardMoveMonoBase>() : nullptr;
    if (!m) {
      core::Log::warning("[AbilityWordBattleMode] a pool object without a card monster is left out");
      continue;
    }
    m->SetData(word);
    Vehicle* v = vehicle.get();
    m->SetTarget(v ? &v->sceneObject().transform() : nullptr);
    monsters.push_back(m);
    m->Spawn(PickArea(), spawnRotation);
    return true;
  }
  core::Log::warning("[AbilityWordBattleMode] the monster pool is empty: nothing is sent out");
  return false;
}

void AbilityWordBattleMode::RetireMonster() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  // A turn that comes before the end of the monster's attack (a resume cuts the delay short) still
  // takes it out of the game.
  RemoveLiving(m);
  const std::shared_ptr<SimpleArea> main = FindMainArea();
  if (main && m->activeArea == main && !monsters.empty()) {
    std::optional<core::WeakRef<CardMoveMonoBase>> pick = ListExtension::Random(monsters);
    if (CardMoveMonoBase* next = pick ? pick->get() : nullptr) {
      next->EnterArea(main);
      next->Dash();
    }
  }
  // The retreat lasts longer than the answer delay: its object may go out with the next word at once.
  tween::killAll(m->sceneObject().transform());
  m->LeaveArea();
  m->Sleep();
  if (monsterPool) monsterPool->push_back(&m->sceneObject());
  currentMonster = nullptr;
}

void AbilityWordBattleMode::SetCollidersEnabled(bool enabled) {
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters) {
    CardMoveMonoBase* m = ref.get();
    if (!m) continue;
    for (engine::BoxCollider* collider : m->sceneObject().getComponentsInChildren<engine::BoxCollider>())
      collider->setEnabled(enabled);
  }
}

void AbilityWordBattleMode::RaiseTriggerGame() {
  ObjectArray args{GetGameType()};
  CardMoveMonoBase* first = monsters.empty() ? nullptr : monsters.front().get();
  args.push_back(first ? first->data : ContentRef<WordData>{});
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
}

CardMoveMonoBase* AbilityWordBattleMode::LivingMonsterOf(engine::SceneObject* object) const {
  // The collider hit may sit on a part below the monster.
  for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
      if (CardMoveMonoBase* m = ref.get(); m && &m->sceneObject() == &t->sceneObject()) return m;
  }
  return nullptr;
}

void AbilityWordBattleMode::RemoveLiving(CardMoveMonoBase* monster) {
  const core::WeakRef<CardMoveMonoBase> ref(monster);
  std::erase(monsters, ref);
}
