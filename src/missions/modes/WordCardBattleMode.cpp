#include "missions/modes/WordCardBattleMode.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ListExtension.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "world/spawn/SimpleArea.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kFinishDelay = 1.0f;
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

WordCardBattleMode::WordCardBattleMode() = default;

// A listener bound to a mode that is gone is skipped by the recogniser; the automatic play's loop is not
// owned by After (it repeats), so it is cancelled here as well as in EndGame.
WordCardBattleMode::~WordCardBattleMode() { Timer::Cancel(autoPlayTimer); }

void WordCardBattleMode::SetMonsterPool(std::vector<engine::SceneObject*>& pool) { monsterPool = &pool; }

void WordCardBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                              glm::quat rotation) {
  Prepare(v, last, position, rotation);
  auto* item = dynamic_cast<WordGameItem*>(gameItem.get());
  if (!item) {
    core::Log::warning("[WordCardBattleMode] the game item carries no word");
    return;
  }
  for (int i = 0; i < GetMonsterCount(); ++i) SpawnMonster(item->data);
}

void WordCardBattleMode::Prepare(Vehicle* v, bool last, glm::vec3 position, glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  spawnPosition = position;
  spawnRotation = rotation;
  CreateRoamArea(position, rotation);
}

void WordCardBattleMode::StartGame(bool isAwakeGame) {
  if (isAwakeGame && !ShowsGuide()) SpeakInstruction();
  core::WeakRef<WordCardBattleMode> self(this);
  auto afterCamera = [self, isAwakeGame] {
    WordCardBattleMode* mode = self.get();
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
    core::Log::warning("[WordCardBattleMode] started without a vehicle: the camera stays");
    afterCamera();
    return;
  }
  const glm::vec3 position = spawnPosition + spawnRotation * cameraOffset;
  const glm::quat rotation = spawnRotation * engine::quatFromEuler(cameraAngles);
  v->SwitchToCombatPerspective(position, rotation, afterCamera);
}

void WordCardBattleMode::EndGame() {
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  RemoveGestureListener();
  StopIdleTimer();
  StopAutoPlay();
  if (std::vector<engine::SceneObject*>* pool = monsterPool) {
    // The living ones, and a killed one not retired yet (an end inside the answer delay): every object
    // taken goes back, or the mission's next game would find its pool short.
    std::vector<CardMoveMonoBase*> out;
    for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
      if (CardMoveMonoBase* m = ref.get()) out.push_back(m);
    if (CardMoveMonoBase* current = currentMonster.get()) out.push_back(current);
    for (CardMoveMonoBase* m : out) {
      engine::SceneObject* object = &m->sceneObject();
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

bool WordCardBattleMode::IsComplete() const { return monsters.empty(); }

void WordCardBattleMode::ShowMonsterTip() {
  if (CardMoveMonoBase* m = currentMonster.get()) m->ShowHeadIcon(ShowsEnglishTip());
}

int WordCardBattleMode::GetMaxMonsterCount() const { return 2 * GetMonsterCount(); }

bool WordCardBattleMode::CanAddMonster() const { return static_cast<int>(monsters.size()) < GetMaxMonsterCount(); }

bool WordCardBattleMode::ShowsEnglishTip() const { return true; }

bool WordCardBattleMode::ShowsHint() const { return true; }

void WordCardBattleMode::SelectMonster(engine::SceneObject* monsterObject) {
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

void WordCardBattleMode::ReleaseMonster() {
  if (state != BattleState::Recording) return;
  state = BattleState::Evaluating;
  if (CardMoveMonoBase* m = currentMonster.get()) m->Unselected();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
}

void WordCardBattleMode::OnGesture(const gui::Gesture& gesture) {
  if (gesture.kind != gui::GestureKind::Drag) return;
  if (gesture.phase == gui::GesturePhase::Started) {
    if (engine::SceneObject* hit = RaycastAnimal(gesture.startPosition)) SelectMonster(hit);
  } else if (gesture.phase == gui::GesturePhase::Ended) {
    ReleaseMonster();
  }
}

void WordCardBattleMode::AutoPress() {
  if (state != BattleState::Playing) return;
  std::optional<core::WeakRef<CardMoveMonoBase>> pick = ListExtension::Random(monsters);
  CardMoveMonoBase* m = pick ? pick->get() : nullptr;
  if (!m) return;
  SelectMonster(&m->sceneObject());
  After(AutoReleaseDelay, [this] { ReleaseMonster(); });
}

void WordCardBattleMode::StartAutoPlay() {
  StopAutoPlay();
  if (HasEnded()) return;
  core::WeakRef<WordCardBattleMode> self(this);
  autoPlayTimer = Timer::Register(
      AutoPressInterval,
      [self] {
        if (WordCardBattleMode* mode = self.get(); mode && !mode->HasEnded()) mode->AutoPress();
      },
      true);
}

void WordCardBattleMode::StopAutoPlay() {
  Timer::Cancel(autoPlayTimer);
  autoPlayTimer = nullptr;
}

std::shared_ptr<SimpleArea> WordCardBattleMode::FindMainArea() const {
  for (const std::shared_ptr<SimpleArea>& area : areas)
    if (area->isHighestPriority()) return area;
  return nullptr;
}

CardMoveMonoBase* WordCardBattleMode::FindMainAreaMonster() const {
  const std::shared_ptr<SimpleArea> main = FindMainArea();
  if (!main) return nullptr;
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
    if (CardMoveMonoBase* m = ref.get(); m && m->activeArea == main) return m;
  return nullptr;
}

std::shared_ptr<SimpleArea> WordCardBattleMode::PickArea() const {
  // The first area, in list order, among the enterable ones holding the fewest.
  std::shared_ptr<SimpleArea> best;
  for (const std::shared_ptr<SimpleArea>& area : areas) {
    if (!area->enterable()) continue;
    if (!best || area->count() < best->count()) best = area;
  }
  return best;
}

float WordCardBattleMode::GetNextDelay() const { return 1.0f; }

void WordCardBattleMode::StartIdleTimer() {
  CardMoveMonoBase* main = FindMainAreaMonster();
  if (main && main->isFart()) {
    Timer::Cancel(idleTimer);
    idleTimer = After(idleAttackDelay, [this] { OnIdleAttack(); });
    return;
  }
  if (idleTimer && !idleTimer->isDone()) return;
  idleTimer = After(idleTauntDelay, [this] { OnIdleTaunt(); });
}

void WordCardBattleMode::OnIdleTaunt() {
  CardMoveMonoBase* main = FindMainAreaMonster();
  // Nobody to taunt: the chain rests until the child's next press clears the spent timer.
  if (!main) return;
  main->Fart();
  idleTimer = After(idleAttackDelay, [this] { OnIdleAttack(); });
}

void WordCardBattleMode::OnIdleAttack() {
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
  core::WeakRef<WordCardBattleMode> self(this);
  core::WeakRef<CardMoveMonoBase> attacker(main);
  main->Attack(GetAttackDuration(), [self, attacker, alive] {
    if (WordCardBattleMode* mode = self.get(); mode && !mode->HasEnded()) mode->OnIdleAttackEnd(attacker.get(), alive);
  });
}

void WordCardBattleMode::OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive) {
  if (!vehicle) return;
  SetCollidersEnabled(true);
  if (attacker) {
    attacker->StopAttack();
    attacker->Unlock();
  }
  if (alive && state == BattleState::Playing) StartIdleTimer();
}

void WordCardBattleMode::AttackMonster() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  m->GetHit();
  const glm::vec3 at = m->getHitPosition();
  AddCoins(at);
  ShowScore(at);
  RemoveLiving(m);
  m->Death();
  if (ShowsEnglishTip()) m->HideHeadIcon();
}

void WordCardBattleMode::MonsterStrikesBack() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, GetAttackDuration());
  SetCollidersEnabled(false);
  core::WeakRef<WordCardBattleMode> self(this);
  m->Attack(GetAttackDuration(), [self] {
    if (WordCardBattleMode* mode = self.get(); mode && !mode->HasEnded()) mode->OnMonsterAttackEnd();
  });
}

void WordCardBattleMode::OnMonsterAttackEnd() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  m->StopAttack();
  if (ShowsEnglishTip()) m->HideHeadIcon();
  SetCollidersEnabled(true);
  ShowScore(m->getHitPosition());
  if (CanAddMonster()) SpawnCopy(*m);
}

void WordCardBattleMode::RetrySpeech() {
  if (IsStopped()) return;
  state = BattleState::Playing;
  if (CardMoveMonoBase* m = currentMonster.get()) {
    m->Unlock();
    m->HideHeadIcon();
  }
  StartIdleTimer();
}

void WordCardBattleMode::NextTurn() {
  if (IsStopped() || isPaused) return;
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  if (IsPassed()) {
    RetireMonster();
    progress += (1.0f - progress) / static_cast<float>(monsters.size() + 1);
    if (onProgress) onProgress(progress * 0.7f + 0.3f);
  } else if (CardMoveMonoBase* m = currentMonster.get()) {
    if (ShowsHint()) {
      if (std::shared_ptr<WordData> word = m->data.lock()) ShowHint(word->en, word->audio, nullptr);
    }
    m->Unlock();
  }
  PlayResultLine();
  if (complete) {
    StopIdleTimer();
    After(kFinishDelay, [this] { FinishGame(); });
    return;
  }
  StartIdleTimer();
  RaiseTriggerGame();
}

void WordCardBattleMode::CreateRoamArea(glm::vec3 position, glm::quat rotation) {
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

bool WordCardBattleMode::SpawnMonster(const ContentRef<WordData>& word) {
  CardMoveMonoBase* m = TakeFromPool(word);
  if (!m) return false;
  m->Spawn(PickArea(), spawnRotation);
  return true;
}

void WordCardBattleMode::SpawnCopy(CardMoveMonoBase& source) {
  const glm::vec3 from = source.sceneObject().transform().position();
  CardMoveMonoBase* copy = TakeFromPool(source.data);
  if (!copy) return;
  copy->Spawn(PickArea(), spawnRotation, from, copyDashTime);
}

void WordCardBattleMode::RetireMonster() {
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  const std::shared_ptr<SimpleArea> main = FindMainArea();
  if (main && m->activeArea == main && !monsters.empty()) {
    std::optional<core::WeakRef<CardMoveMonoBase>> pick = ListExtension::Random(monsters);
    if (CardMoveMonoBase* next = pick ? pick->get() : nullptr) {
      next->EnterArea(main);
      next->Dash();
    }
  }
  m->LeaveArea();
  m->Sleep();
  if (monsterPool) monsterPool->push_back(&m->sceneObject());
  currentMonster = nullptr;
}

void WordCardBattleMode::SetCollidersEnabled(bool enabled) {
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters) {
    CardMoveMonoBase* m = ref.get();
    if (!m) continue;
    for (engine::BoxCollider* collider : m->sceneObject().getComponentsInChildren<engine::BoxCollider>())
      collider->setEnabled(enabled);
  }
}

void WordCardBattleMode::RaiseTriggerGame() {
  ObjectArray args{GetGameType()};
  CardMoveMonoBase* first = monsters.empty() ? nullptr : monsters.front().get();
  args.push_back(first ? first->data : ContentRef<WordData>{});
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
}

int WordCardBattleMode::CountLiving(const ContentRef<WordData>& word) const {
  int n = 0;
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
    if (CardMoveMonoBase* m = ref.get(); m && IsSameWord(m->data, word)) ++n;
  return n;
}

bool WordCardBattleMode::IsSameWord(const ContentRef<WordData>& a, const ContentRef<WordData>& b) {
  const std::shared_ptr<WordData> left = a.lock();
  return left && left == b.lock();
}

CardMoveMonoBase* WordCardBattleMode::LivingMonsterOf(engine::SceneObject* object) const {
  // The collider hit may sit on a part below the monster.
  for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
      if (CardMoveMonoBase* m = ref.get(); m && &m->sceneObject() == &t->sceneObject()) return m;
  }
  return nullptr;
}

CardMoveMonoBase* WordCardBattleMode::TakeFromPool(const ContentRef<WordData>& word) {
  std::vector<engine::SceneObject*>* pool = monsterPool;
  while (pool && !pool->empty()) {
    engine::SceneObject* object = pool->front();
    pool->erase(pool->begin());
    CardMoveMonoBase* m = object ? object->getComponent<CardMoveMonoBase>() : nullptr;
    if (!m) {
      core::Log::warning("[WordCardBattleMode] a pool object without a card monster is left out");
      continue;
    }
    m->SetData(word);
    Vehicle* v = vehicle.get();
    m->SetTarget(v ? &v->sceneObject().transform() : nullptr);
    monsters.push_back(m);
    return m;
  }
  core::Log::warning("[WordCardBattleMode] the monster pool is empty: nothing is sent out");
  return nullptr;
}

void WordCardBattleMode::RemoveLiving(CardMoveMonoBase* monster) {
  const core::WeakRef<CardMoveMonoBase> ref(monster);
  std::erase(monsters, ref);
}

