#include "missions/modes/TranslationPhraseMode.h"

#include <utility>

#include "exercises/ShortSentenceCardCmd.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kShakeSeconds = 0.5f;
constexpr float kFinishDelay = 1.0f;

}  // namespace

TranslationPhraseMode::TranslationPhraseMode() = default;

// A listener bound to a mode that is gone is skipped by the recogniser.
TranslationPhraseMode::~TranslationPhraseMode() = default;

void TranslationPhraseMode::SetMonster(engine::SceneObject* object) {
  monsterObject = object;
  monster = object ? object->getComponent<Monster>() : nullptr;
  if (object && !monster)
    core::Log::warning("[TranslationPhraseMode] the monster object has no Monster: " + object->name());
}

std::shared_ptr<SimpleArea> TranslationPhraseMode::CreateRoamArea(glm::vec3 position, glm::quat rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const float half = RoamDepth / 2.0f;
  return std::make_shared<SimpleArea>(position - half * forward, glm::vec3(half, 0.0f, half), rotation,
                                      SimpleArea::highestPriority, 1);
}

void TranslationPhraseMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                                 glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  spawnPosition = position;
  spawnRotation = rotation;
  roamArea = CreateRoamArea(position, rotation);
  Monster* m = monster.get();
  if (!m) {
    core::Log::warning("[TranslationPhraseMode] initialised without a monster");
    return;
  }
  m->Spawn(roamArea, rotation);
  if (auto* phrase = dynamic_cast<PhraseGameItem*>(gameItem.get())) {
    m->SetData(phrase->data);
  } else {
    core::Log::warning("[TranslationPhraseMode] the game item carries no phrase");
  }
}

void TranslationPhraseMode::StartGame(bool /*isAwakeGame*/) {
  core::WeakRef<TranslationPhraseMode> self(this);
  auto afterCamera = [self] {
    TranslationPhraseMode* mode = self.get();
    if (!mode || mode->HasEnded()) return;
    mode->AwaitGuide([mode] {
      mode->AddGestureListener();
      Vehicle* v = mode->vehicle.get();
      engine::Camera* camera = v ? v->cam() : nullptr;
      if (Monster* m = mode->monster.get(); m && camera) m->SetLookAtTarget(&camera->sceneObject());
      mode->RaiseTriggerGame();
      mode->StartIdleTimer();
      mode->state = BattleState::Playing;
    });
  };
  Monster* m = monster.get();
  Vehicle* v = vehicle.get();
  if (!m || !v) {
    core::Log::warning("[TranslationPhraseMode] started without monster or vehicle: the camera stays");
    afterCamera();
    return;
  }
  // The camera stands by the game point, not by the roaming monster, and its distance follows the
  // monster's size without a floor: a small monster is seen from close by.
  const float s = m->boundsSize.y;
  const glm::vec3 offset{0.0f, 0.5f * s, 1.5f * s};
  const glm::vec3 position = spawnPosition + spawnRotation * offset;
  v->SwitchToCombatPerspective(position, spawnRotation * engine::quatFromEuler(cameraAngles), afterCamera);
}

void TranslationPhraseMode::EndGame() {
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  RemoveGestureListener();
  StopIdleTimer();
  if (Monster* m = monster.get()) m->Lock();   // a hidden monster must not walk on
  if (engine::SceneObject* object = monsterObject.get()) object->setActive(false);
  monsterObject = nullptr;
  monster = nullptr;
  vehicle = nullptr;
  BattleGameMode::EndGame();
  if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

bool TranslationPhraseMode::IsComplete() const { return correctCount >= 1; }

void TranslationPhraseMode::OnGesture(const gui::Gesture& gesture) {
  if (gesture.kind != gui::GestureKind::Drag) return;
  if (gesture.phase == gui::GesturePhase::Started) {
    if (engine::SceneObject* hit = RaycastAnimal(gesture.startPosition)) OnMonsterPressed(hit);
  } else if (gesture.phase == gui::GesturePhase::Ended) {
    OnMonsterReleased();
  }
}

float TranslationPhraseMode::GetAttackDuration() const { return 1.0f; }

void TranslationPhraseMode::OnIdleTaunt() {
  if (Monster* m = monster.get()) m->Fart();
  BattleGameMode::OnIdleTaunt();
}

void TranslationPhraseMode::OnIdleAttack() {
  BattleGameMode::OnIdleAttack();
  Monster* m = monster.get();
  Vehicle* v = vehicle.get();
  if (m) {
    m->StopFart();
    m->Lock();
    if (v) m->Attack(&v->sceneObject(), v->center(), nullptr);
  }
  After(GetAttackDuration(), [this] { OnIdleAttackEnd(); });
}

void TranslationPhraseMode::OnIdleAttackEnd() {
  Vehicle* v = vehicle.get();
  if (!v) return;
  // The attack turned the monster's collider off, so no press came between.
  if (Monster* m = monster.get()) {
    m->StopAttack();
    m->Unlock();
  }
  ++failCount;
  const bool alive = HitLife(GetLifeDamage(), GetLifeLossDelay());
  v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  if (alive) StartIdleTimer();
}

void TranslationPhraseMode::StopIdleTimer() {
  BattleGameMode::StopIdleTimer();
  if (Monster* m = monster.get()) m->StopFart();
}

void TranslationPhraseMode::AttackMonster() {
  Monster* m = monster.get();
  engine::SceneObject* object = monsterObject.get();
  if (!m || !object) return;
  const glm::vec3 center = m->centerPosition();
  core::WeakRef<TranslationPhraseMode> self(this);
  auto onCollided = [self, center] {
    TranslationPhraseMode* mode = self.get();
    if (!mode) return;
    Monster* hit = mode->monster.get();
    if (!hit) return;   // the game ended while the shot flew
    hit->GetHit(mode->hitDamage);
    if (Vehicle* v = mode->vehicle.get()) v->StopAttack();
    mode->AddCoins(center);
    mode->ShowScore(hit->scorePosition());
  };
  if (Vehicle* v = vehicle.get()) {
    v->Attack(object, center, onCollided);
  } else {
    onCollided();
  }
}

void TranslationPhraseMode::MonsterStrikesBack() {
  Monster* m = monster.get();
  if (!m) return;
  ShowScore(m->scorePosition());
  if (Vehicle* v = vehicle.get()) m->Attack(&v->sceneObject(), v->center(), nullptr);
  After(GetAttackDuration(), [this] { OnMonsterAttackEnd(); });
}

void TranslationPhraseMode::OnMonsterAttackEnd() {
  Monster* m = monster.get();
  if (!m) return;
  m->StopAttack();
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
}

void TranslationPhraseMode::RetrySpeech() {
  if (IsStopped()) return;
  state = BattleState::Playing;
  HidePopup();
  StartIdleTimer();
  Roam();
  RaiseTriggerGame();
}

void TranslationPhraseMode::NextTurn() {
  // Paused or not: the turn goes on (the timers it starts hold while paused).
  if (IsStopped()) return;
  HidePopup();
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  PlayResultLine();
  if (!IsPassed()) {
    if (Monster* m = monster.get()) {
      if (std::shared_ptr<PhraseData> phrase = m->data().lock()) ShowHint(phrase->en, phrase->audio, nullptr);
    }
  }
  if (complete) {
    StopIdleTimer();
    if (onProgress) onProgress(1.0f);
    After(kFinishDelay, [this] { FinishGame(); });
    return;
  }
  StartIdleTimer();
  Roam();
  RaiseTriggerGame();
}

void TranslationPhraseMode::OnMonsterPressed(engine::SceneObject* /*target*/) {
  if (state != BattleState::Playing) return;
  Monster* m = monster.get();
  if (!m) return;
  state = BattleState::Recording;
  HideHint();
  m->SetShieldActive(false);
  m->Lock();
  ShowPopup();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data()});
  StopIdleTimer();
}

void TranslationPhraseMode::OnMonsterReleased() {
  if (state != BattleState::Recording) return;
  state = BattleState::Evaluating;
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
  // Still locked: it roams again once the answer is handled.
  if (Monster* m = monster.get()) m->SetShieldActive(true);
}

void TranslationPhraseMode::ShowPopup() {
  if (Monster* m = monster.get()) ShortSentenceCardCmd::inst().ShowOrHidePopup(true, m->headPosition());
}

void TranslationPhraseMode::HidePopup() {
  Monster* m = monster.get();
  ShortSentenceCardCmd::inst().ShowOrHidePopup(false, m ? m->headPosition() : glm::vec3(0.0f));
}

void TranslationPhraseMode::RaiseTriggerGame() {
  Monster* m = monster.get();
  ObjectArray args{GetGameType()};
  args.push_back(m ? m->data() : ContentRef<PhraseData>{});
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
}

void TranslationPhraseMode::Roam() {
  if (Monster* m = monster.get()) m->Unlock();
}
