#include "missions/modes/TranslationPhraseMode.h"

#include <utility>

#include "missions/modes/BattleStaging.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kFinishDelay = 1.0f;

}  // namespace

TranslationPhraseMode::TranslationPhraseMode() : PhraseMonsterBattleMode({-10.0f, 180.0f, 0.0f}) {}

TranslationPhraseMode::~TranslationPhraseMode() = default;

void TranslationPhraseMode::SetMonster(engine::SceneObject* object) { BindMonster(object); }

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
  auto afterGuide = [self] {
    TranslationPhraseMode* mode = self.get();
    if (!mode) return;
    mode->AddGestureListener();
    Vehicle* v = mode->vehicle.get();
    engine::Camera* camera = v ? v->cam() : nullptr;
    if (Monster* m = mode->monster.get(); m && camera) m->SetLookAtTarget(&camera->sceneObject());
    mode->RaiseTriggerGame();
    mode->StartIdleTimer();
    mode->state = BattleState::Playing;
  };
  Monster* m = monster.get();
  if (!m) {
    EnterCombat(std::nullopt, std::move(afterGuide));
    return;
  }
  // The camera stands by the game point, not by the roaming monster, and its distance follows the
  // monster's size without a floor: a small monster is seen from close by.
  EnterCombat(BattleStaging::FrontPose(spawnPosition, spawnRotation, m->boundsSize.y, cameraAngles),
              std::move(afterGuide));
}

bool TranslationPhraseMode::IsComplete() const { return correctCount >= 1; }

void TranslationPhraseMode::OnIdleAttack() {
  // It holds still while it attacks.
  if (Monster* m = monster.get()) m->Lock();
  PhraseMonsterBattleMode::OnIdleAttack();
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
  v->PlayTakeDamageAnimation(true, true, ShakeSeconds);
  if (alive) StartIdleTimer();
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
  if (!IsPassed()) ShowPhraseHint();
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

void TranslationPhraseMode::HitMonster(Monster& m) { m.GetHit(hitDamage); }

void TranslationPhraseMode::OnHeld(Monster& m) {
  // Still locked after the release: it roams again once the answer is handled.
  m.Lock();
}

void TranslationPhraseMode::ReleaseStage() {
  if (Monster* m = monster.get()) m->Lock();   // a hidden monster must not walk on
}

void TranslationPhraseMode::Roam() {
  if (Monster* m = monster.get()) m->Unlock();
}
