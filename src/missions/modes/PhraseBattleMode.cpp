#include "missions/modes/PhraseBattleMode.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "exercises/ShortSentenceCardCmd.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "world/dialogue/Dialogue.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kMinCameraScale = 2.5f;     // a small monster still gets a camera that shows the card's popup
constexpr float kMushroomGrowth = 1.2f;
constexpr float kMushroomGrowSeconds = 1.0f;
constexpr float kExplodeShrink = 0.7f;
constexpr float kExplodeSeconds = 0.4f;
constexpr float kExplosionScale = 2.0f;
constexpr float kRunAwayDelay = 0.5f;
constexpr float kExplodeDelay = 1.0f;
constexpr float kFinishDelay = 1.5f;
constexpr float kShakeSeconds = 0.5f;

// A clip the build lacks must not end the game.
void SpeakLine(const std::string& line) {
  try {
    Dialogue::SpeakTts(line, nullptr);
  } catch (const std::exception& error) {
    core::Log::warning("[PhraseBattleMode] line not spoken: " + std::string(error.what()));
  }
}

}  // namespace

PhraseBattleMode::PhraseBattleMode() = default;

// A listener bound to a mode that is gone is skipped by the recogniser, so the destructor leaves the
// stream alone (it may run after the UI runtime has been reset).
PhraseBattleMode::~PhraseBattleMode() = default;

void PhraseBattleMode::SetMonster(engine::SceneObject* object) {
  monsterObject = object;
  monster = object ? object->getComponent<Monster>() : nullptr;
  if (!object) return;
  object->setActive(true);
  if (Monster* m = monster.get()) {
    m->SetShieldActive(true);
    m->Work();
  } else {
    core::Log::warning("[PhraseBattleMode] the monster object has no Monster: " + object->name());
  }
}

void PhraseBattleMode::SetMushroom(engine::SceneObject* object, glm::vec3 position, glm::vec3 eulerAngles) {
  mushroom = object;
  if (!object) return;
  SetMushroomSound(false);
  engine::Transform& t = object->transform();
  t.setPosition(position);
  t.setRotation(engine::quatFromEuler(eulerAngles));
  if (t.childCount() > 0) t.child(t.childCount() - 1).setLocalScale(glm::vec3(kExplosionScale));
  object->setActive(true);
}

void PhraseBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                            glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  Monster* m = monster.get();
  if (auto* phrase = dynamic_cast<PhraseGameItem*>(gameItem.get())) {
    if (m) m->SetData(phrase->data);
  } else if (!dynamic_cast<PhraseListGameItem*>(gameItem.get())) {
    core::Log::warning("[PhraseBattleMode] the game item carries no phrase");
  }
  if (engine::SceneObject* object = monsterObject.get()) {
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
  }
}

void PhraseBattleMode::StartGame(bool /*isAwakeGame*/) {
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

  core::WeakRef<PhraseBattleMode> self(this);
  auto afterCamera = [self] {
    PhraseBattleMode* mode = self.get();
    if (!mode || mode->HasEnded()) return;
    mode->AwaitGuide([mode] {
      mode->AddGestureListener();
      mode->BeginTurn();
      mode->StartIdleTimer();
      mode->state = BattleState::Playing;
    });
  };
  if (!m || !object || !v) {
    core::Log::warning("[PhraseBattleMode] started without monster or vehicle: the camera stays");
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

void PhraseBattleMode::EndGame() {
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  RemoveGestureListener();
  StopIdleTimer();
  // Cut short, the shrink would leave the explosion detached and the next one would take the wrong child.
  if (tween::TweenPtr shrink = std::exchange(m_explodeTween, nullptr); shrink && shrink->isActive()) shrink->kill(true);
  ResetMushroom();
  HideMonster();
  monsterObject = nullptr;
  monster = nullptr;
  mushroom = nullptr;
  vehicle = nullptr;
  BattleGameMode::EndGame();
  if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

bool PhraseBattleMode::IsComplete() const { return GetRemainingCount() == 0; }

float PhraseBattleMode::GetLifeLossDelay() const { return 1.0f; }

int PhraseBattleMode::GetRemainingCount() const { return std::max(0, RequiredReadings - correctCount); }

void PhraseBattleMode::OnGesture(const gui::Gesture& gesture) {
  if (gesture.kind != gui::GestureKind::Drag) return;
  if (gesture.phase == gui::GesturePhase::Started) {
    if (engine::SceneObject* hit = RaycastAnimal(gesture.startPosition)) OnMonsterPressed(hit);
  } else if (gesture.phase == gui::GesturePhase::Ended) {
    OnMonsterReleased();
  }
}

float PhraseBattleMode::GetAttackDuration() const { return 1.0f; }

void PhraseBattleMode::OnIdleTaunt() {
  if (Monster* m = monster.get()) m->Fart();
  BattleGameMode::OnIdleTaunt();
}

void PhraseBattleMode::OnIdleAttack() {
  BattleGameMode::OnIdleAttack();
  Monster* m = monster.get();
  Vehicle* v = vehicle.get();
  if (m) {
    m->StopFart();
    if (v) m->Attack(&v->sceneObject(), v->center(), nullptr);
  }
  After(GetAttackDuration(), [this] { OnIdleAttackEnd(); });
}

void PhraseBattleMode::OnIdleAttackEnd() {
  Vehicle* v = vehicle.get();
  if (!v) return;
  if (Monster* m = monster.get()) m->StopAttack();
  const bool alive = HitLife(GetLifeDamage(), GetLifeLossDelay());
  v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  // A press during the attack has its own turn: the idle chain waits for that turn to start it.
  if (alive && state == BattleState::Playing) StartIdleTimer();
}

void PhraseBattleMode::StopIdleTimer() {
  BattleGameMode::StopIdleTimer();
  if (Monster* m = monster.get()) m->StopFart();
}

void PhraseBattleMode::AttackMonster() {
  Monster* m = monster.get();
  engine::SceneObject* object = monsterObject.get();
  if (!m || !object) return;
  const glm::vec3 center = m->centerPosition();
  core::WeakRef<PhraseBattleMode> self(this);
  auto onCollided = [self, center] {
    PhraseBattleMode* mode = self.get();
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

void PhraseBattleMode::MonsterStrikesBack() {
  Monster* m = monster.get();
  if (!m) return;
  ShowScore(m->scorePosition());
  if (Vehicle* v = vehicle.get()) m->Attack(&v->sceneObject(), v->center(), nullptr);
  After(GetAttackDuration(), [this] { OnMonsterAttackEnd(); });
}

void PhraseBattleMode::OnMonsterAttackEnd() {
  Monster* m = monster.get();
  if (!m) return;
  m->StopAttack();
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  GrowMushroom();
}

void PhraseBattleMode::RetrySpeech() {
  if (IsStopped()) return;
  state = BattleState::Playing;
  HidePopup();
  StartIdleTimer();
  RaiseTriggerGame();
}

void PhraseBattleMode::NextTurn() {
  if (IsStopped() || isPaused) return;
  HidePopup();
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  PlayResultLine();
  if (!IsPassed() && ShowsHint()) {
    if (Monster* m = monster.get()) {
      if (std::shared_ptr<PhraseData> phrase = m->data().lock()) ShowHint(phrase->en, phrase->audio, nullptr);
    }
  }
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
  After(kFinishDelay, [this] { FinishGame(); });
}

void PhraseBattleMode::PlayResultLine() {
  if (IsFinalVictory()) {
    SoundMgr::Instance().PLaySoundDialogue(FinalVictoryLine, 1.0f);
  } else if (IsComplete()) {
    SoundMgr::Instance().PLaySoundDialogue(RunAwayLine, 1.0f);
  } else if (IsPassed() && streak > 0 && streak % 2 == 0) {
    SpeakLine(StreakLine);
  }
}

bool PhraseBattleMode::ShowsHint() const { return true; }

void PhraseBattleMode::OnMonsterPressed(engine::SceneObject* /*target*/) {
  if (state != BattleState::Playing) return;
  Monster* m = monster.get();
  if (!m) return;
  state = BattleState::Recording;
  HideHint();
  m->SetShieldActive(false);
  MuteMushroom();
  ShowPopup();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data()});
  StopIdleTimer();
}

void PhraseBattleMode::OnMonsterReleased() {
  if (state != BattleState::Recording) return;
  state = BattleState::Evaluating;
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
  if (Monster* m = monster.get()) m->SetShieldActive(true);
  UnmuteMushroom();
}

void PhraseBattleMode::BeginTurn() {
  RaiseTriggerGame();
  RaiseRefreshCount();
}

void PhraseBattleMode::ShowPopup() {
  if (Monster* m = monster.get()) ShortSentenceCardCmd::inst().ShowOrHidePopup(true, m->headPosition());
}

void PhraseBattleMode::HidePopup() {
  Monster* m = monster.get();
  ShortSentenceCardCmd::inst().ShowOrHidePopup(false, m ? m->headPosition() : glm::vec3(0.0f));
}

void PhraseBattleMode::MuteMushroom() { SetMushroomSound(false); }

void PhraseBattleMode::UnmuteMushroom() { SetMushroomSound(true); }

void PhraseBattleMode::HideMonster() {
  if (engine::SceneObject* object = monsterObject.get()) object->setActive(false);
}

void PhraseBattleMode::RaiseTriggerGame() {
  Monster* m = monster.get();
  ObjectArray args{GetGameType()};
  args.push_back(m ? m->data() : ContentRef<PhraseData>{});
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
}

void PhraseBattleMode::RaiseRefreshCount() {
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_GAME_COUNT, {GetRemainingCount()});
}

void PhraseBattleMode::SetMushroomSound(bool on) {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  if (auto* source = object->getComponent<engine::AudioSource>()) source->setEnabled(on);
}

void PhraseBattleMode::GrowMushroom() {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  const float target = std::min(MushroomMaxScale, object->transform().localScale().y * kMushroomGrowth);
  Own(tween::scaleTo(object->transform(), glm::vec3(target), kMushroomGrowSeconds));
}

void PhraseBattleMode::ExplodeMushroom() {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  engine::Transform& t = object->transform();
  if (t.childCount() == 0) return;
  engine::Transform& explosion = t.child(t.childCount() - 1);
  m_explosion = &explosion.sceneObject();
  m_explosionPose = {explosion.localPosition(), explosion.localRotation(), explosion.localScale()};
  // Out of the mushroom, so the explosion keeps its size while the mushroom shrinks.
  explosion.setParent(nullptr, true);
  explosion.sceneObject().setActive(true);
  core::WeakRef<PhraseBattleMode> self(this);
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
  explosion->setActive(false);
  if (!object) return;
  explosion->transform().setParent(&object->transform(), false);
  explosion->transform().setLocalPosition(m_explosionPose.position);
  explosion->transform().setLocalRotation(m_explosionPose.rotation);
  explosion->transform().setLocalScale(m_explosionPose.scale);
}

void PhraseBattleMode::ResetMushroom() {
  engine::SceneObject* object = mushroom.get();
  if (!object) return;
  object->transform().setLocalScale(glm::vec3(1.0f));
  SetMushroomSound(false);
  object->setActive(false);
}
