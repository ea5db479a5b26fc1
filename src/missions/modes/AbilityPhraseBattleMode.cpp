#include "missions/modes/AbilityPhraseBattleMode.h"

#include <algorithm>
#include <exception>

#include "exercises/ShortSentenceCardCmd.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "platform/tween/Tween.h"
#include "world/dialogue/Dialogue.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kMinCameraScale = 2.5f;     // a small monster still gets a camera that shows the card's popup
constexpr float kMushroomGrowth = 1.2f;
constexpr float kMushroomGrowSeconds = 1.0f;
constexpr float kExplosionScale = 2.0f;
constexpr float kFinishDelay = 1.0f;
constexpr float kShakeSeconds = 0.5f;

// A clip the build lacks must not end the game.
void SpeakLine(const std::string& line) {
  try {
    Dialogue::SpeakTts(line, nullptr);
  } catch (const std::exception& error) {
    core::Log::warning("[AbilityPhraseBattleMode] line not spoken: " + std::string(error.what()));
  }
}

}  // namespace

AbilityPhraseBattleMode::AbilityPhraseBattleMode() = default;

// A listener bound to a mode that is gone is skipped by the recogniser, so the destructor leaves the
// stream alone (it may run after the UI runtime has been reset).
AbilityPhraseBattleMode::~AbilityPhraseBattleMode() = default;

void AbilityPhraseBattleMode::SetMonster(engine::SceneObject* object) {
  monsterObject = object;
  monster = object ? object->getComponent<Monster>() : nullptr;
  if (!object) return;
  object->setActive(true);
  if (Monster* m = monster.get()) {
    m->SetShieldActive(true);
    m->Work();
  } else {
    core::Log::warning("[AbilityPhraseBattleMode] the monster object has no Monster: " + object->name());
  }
}

void AbilityPhraseBattleMode::SetMushroom(engine::SceneObject* object, glm::vec3 position, glm::vec3 eulerAngles) {
  mushroom = object;
  if (!object) return;
  SetMushroomSound(false);
  engine::Transform& t = object->transform();
  t.setPosition(position);
  t.setRotation(engine::quatFromEuler(eulerAngles));
  if (t.childCount() > 0) t.child(t.childCount() - 1).setLocalScale(glm::vec3(kExplosionScale));
  object->setActive(true);
}

void AbilityPhraseBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                                   glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  phraseIndex = 0;
  if (auto* list = dynamic_cast<PhraseListGameItem*>(gameItem.get())) {
    phrases = list->datas;
  } else if (auto* one = dynamic_cast<PhraseGameItem*>(gameItem.get())) {
    phrases = {one->data};
  } else {
    phrases.clear();
  }
  if (phrases.empty()) core::Log::warning("[AbilityPhraseBattleMode] the game item carries no phrase");
  if (Monster* m = monster.get(); m && !phrases.empty()) m->SetData(phrases.front());
  if (engine::SceneObject* object = monsterObject.get()) {
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
  }
}

void AbilityPhraseBattleMode::StartGame(bool /*isAwakeGame*/) {
  SetMushroomSound(true);
  Monster* m = monster.get();
  engine::SceneObject* object = monsterObject.get();
  Vehicle* v = vehicle.get();
  if (m && object && v) {
    engine::Transform& t = object->transform();
    const glm::vec3 own = t.position();
    const glm::vec3 target = v->sceneObject().transform().position();
    t.lookAt({target.x, own.y, target.z});
  }
  if (m) m->Roar();

  core::WeakRef<AbilityPhraseBattleMode> self(this);
  auto afterCamera = [self] {
    AbilityPhraseBattleMode* mode = self.get();
    if (!mode || mode->HasEnded()) return;
    mode->AwaitGuide([mode] {
      if (mode->IsStopped()) return;
      if (mode->phrases.empty()) {   // nothing to read: the test of this game is over before it began
        mode->state = BattleState::Finishing;
        mode->Complete();
        return;
      }
      mode->AddGestureListener();
      mode->BeginTurn();
      mode->StartIdleTimer();
      mode->state = BattleState::Playing;
    });
  };
  if (!m || !object || !v) {
    core::Log::warning("[AbilityPhraseBattleMode] started without monster or vehicle: the camera stays");
    afterCamera();
    return;
  }
  // The camera stands in front of the monster (it now faces the vehicle), above and back by its size.
  const float s = std::max(m->boundsSize.y, kMinCameraScale);
  const glm::vec3 offset{0.0f, 0.5f * s, 1.5f * s};
  const glm::quat rotation = object->transform().rotation();
  const glm::vec3 position = object->transform().position() + rotation * offset;
  v->SwitchToCombatPerspective(position, rotation * engine::quatFromEuler(cameraAngles), afterCamera);
}

void AbilityPhraseBattleMode::EndGame() {
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  RemoveGestureListener();
  StopIdleTimer();
  ResetMushroom();
  HideMonster();
  monsterObject = nullptr;
  monster = nullptr;
  mushroom = nullptr;
  vehicle = nullptr;
  BattleGameMode::EndGame();
  if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

void AbilityPhraseBattleMode::ReceiveScore(float value) {
  // A late score after the last reading would read past the list and report a second result.
  if (state == BattleState::Finishing || IsComplete()) return;
  BattleGameMode::ReceiveScore(value);
}

bool AbilityPhraseBattleMode::IsComplete() const { return GetRemainingCount() == 0; }

int AbilityPhraseBattleMode::GetRemainingCount() const {
  return std::max(0, static_cast<int>(phrases.size()) - phraseIndex);
}

void AbilityPhraseBattleMode::OnGesture(const gui::Gesture& gesture) {
  if (gesture.kind != gui::GestureKind::Drag) return;
  if (gesture.phase == gui::GesturePhase::Started) {
    if (engine::SceneObject* hit = RaycastAnimal(gesture.startPosition)) OnMonsterPressed(hit);
  } else if (gesture.phase == gui::GesturePhase::Ended) {
    OnMonsterReleased();
  }
}

float AbilityPhraseBattleMode::GetAttackDuration() const { return 1.0f; }

void AbilityPhraseBattleMode::OnIdleTaunt() {
  if (Monster* m = monster.get()) m->Fart();
  BattleGameMode::OnIdleTaunt();
}

void AbilityPhraseBattleMode::OnIdleAttack() {
  BattleGameMode::OnIdleAttack();
  Monster* m = monster.get();
  Vehicle* v = vehicle.get();
  if (m) {
    m->StopFart();
    if (v) m->Attack(&v->sceneObject(), v->center(), nullptr);
  }
  After(GetAttackDuration(), [this] { OnIdleAttackEnd(); });
}

void AbilityPhraseBattleMode::OnIdleAttackEnd() {
  Vehicle* v = vehicle.get();
  if (!v) return;
  if (Monster* m = monster.get()) m->StopAttack();
  const bool alive = HitLife(GetLifeDamage(), GetLifeLossDelay());
  v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  // A press during the attack has its own turn: the idle chain waits for that turn to start it.
  if (alive && state == BattleState::Playing) StartIdleTimer();
}

void AbilityPhraseBattleMode::StopIdleTimer() {
  BattleGameMode::StopIdleTimer();
  if (Monster* m = monster.get()) m->StopFart();
}

void AbilityPhraseBattleMode::AttackMonster() {
  Monster* m = monster.get();
  engine::SceneObject* object = monsterObject.get();
  if (!m || !object) return;
  const glm::vec3 center = m->centerPosition();
  core::WeakRef<AbilityPhraseBattleMode> self(this);
  auto onCollided = [self, center] {
    AbilityPhraseBattleMode* mode = self.get();
    if (!mode) return;
    Monster* hit = mode->monster.get();
    if (!hit) return;   // the game ended while the shot flew
    hit->GetHit();      // a test takes no hit points: the monster only flinches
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

void AbilityPhraseBattleMode::MonsterStrikesBack() {
  Monster* m = monster.get();
  if (!m) return;
  ShowScore(m->scorePosition());
  if (Vehicle* v = vehicle.get()) m->Attack(&v->sceneObject(), v->center(), nullptr);
  After(GetAttackDuration(), [this] { OnMonsterAttackEnd(); });
}

void AbilityPhraseBattleMode::OnMonsterAttackEnd() {
  Monster* m = monster.get();
  if (!m) return;
  m->StopAttack();
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  GrowMushroom();
}

void AbilityPhraseBattleMode::RetrySpeech() {
  if (IsStopped()) return;
  state = BattleState::Playing;
  HidePopup();
  StartIdleTimer();
  RaiseTriggerGame();
}

void AbilityPhraseBattleMode::NextTurn() {
  if (IsStopped() || isPaused || IsComplete()) return;
  ++phraseIndex;
  if (onProgress) onProgress(static_cast<float>(phraseIndex) / static_cast<float>(phrases.size()));
  HidePopup();
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  PlayResultLine();
  if (complete) {
    Complete();
    return;
  }
  StartIdleTimer();
  if (Monster* m = monster.get()) m->SetData(phrases[static_cast<std::size_t>(phraseIndex)]);
  BeginTurn();
}

void AbilityPhraseBattleMode::Complete() {
  StopIdleTimer();
  const int readings = correctCount + failCount;
  const float share = readings > 0 ? static_cast<float>(correctCount) / static_cast<float>(readings) : 0.0f;
  // Taken first: the mission may drop this mode from within its report.
  auto report = onAbilityResult;
  After(kFinishDelay, [this] { FinishGame(); });
  if (report) report(GetGameType(), share);
}

void AbilityPhraseBattleMode::PlayResultLine() {
  if (IsFinalVictory()) {
    SoundMgr::Instance().PLaySoundDialogue(FinalVictoryLine, 1.0f);
  } else if (IsComplete()) {
    SoundMgr::Instance().PLaySoundDialogue(GoodWinLine, 1.0f);
  } else if (IsPassed() && streak > 0 && streak % 2 == 0) {
    SpeakLine(StreakLine);
  }
}

void AbilityPhraseBattleMode::OnMonsterPressed(engine::SceneObject* /*target*/) {
  if (state != BattleState::Playing) return;
  Monster* m = monster.get();
  if (!m) return;
  state = BattleState::Recording;
  HideHint();
  m->SetShieldActive(false);
  SetMushroomSound(false);
  ShowPopup();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data()});
  StopIdleTimer();
}

void AbilityPhraseBattleMode::OnMonsterReleased() {
  if (state != BattleState::Recording) return;
  state = BattleState::Evaluating;
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
  if (Monster* m = monster.get()) m->SetShieldActive(true);
  SetMushroomSound(true);
}

void AbilityPhraseBattleMode::BeginTurn() {
  RaiseTriggerGame();
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_GAME_COUNT, {GetRemainingCount()});
}

void AbilityPhraseBattleMode::RaiseTriggerGame() {
  Monster* m = monster.get();
  ObjectArray args{GetGameType()};
  args.push_back(m ? m->data() : ContentRef<PhraseData>{});
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
}

void AbilityPhraseBattleMode::ShowPopup() {
  if (Monster* m = monster.get()) ShortSentenceCardCmd::inst().ShowOrHidePopup(true, m->headPosition());
}

void AbilityPhraseBattleMode::HidePopup() {
  Monster* m = monster.get();
  ShortSentenceCardCmd::inst().ShowOrHidePopup(false, m ? m->headPosition() : glm::vec3(0.0f));
}

void AbilityPhraseBattleMode::HideMonster() {
  if (engine::SceneObject* object = monsterObject.get()) object->setActive(false);
}

void AbilityPhraseBattleMode::SetMushroomSound(bool on) {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  if (auto* source = object->getComponent<engine::AudioSource>()) source->setEnabled(on);
}

void AbilityPhraseBattleMode::GrowMushroom() {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  const float target = std::min(MushroomMaxScale, object->transform().localScale().y * kMushroomGrowth);
  Own(tween::scaleTo(object->transform(), glm::vec3(target), kMushroomGrowSeconds));
}

void AbilityPhraseBattleMode::ResetMushroom() {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  object->transform().setLocalScale(glm::vec3(1.0f));
  SetMushroomSound(false);
  object->setActive(false);
}
