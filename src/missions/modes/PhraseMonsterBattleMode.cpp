/*
 * Runs one press-and-hold reading battle: a drag that starts on the monster moves the state from
 * Playing to Recording, and its release moves it on to Evaluating, each raising the speech event
 * with true or false. The outcome then comes back through separate steps that fire the vehicle,
 * let the monster strike back or ask again. The state gates both ends of the hold, so a press or
 * release out of turn does nothing. Delayed steps fetch the monster and vehicle again when they
 * run, because EndGame clears both.
 */
#include "missions/modes/PhraseMonsterBattleMode.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "exercises/ShortSentenceCardCmd.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "missions/modes/BattleStaging.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "world/dialogue/Dialogue.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kMinCameraScale = 2.5f;     // a small monster still gets a camera that shows the card's popup

// A clip the build lacks must not end the game.
void SpeakLine(const std::string& line) {
  try {
    Dialogue::SpeakTts(line, nullptr);
  } catch (const std::exception& error) {
    core::Log::warning("[PhraseMonsterBattleMode] line not spoken: " + std::string(error.what()));
  }
}

}  // namespace

PhraseMonsterBattleMode::PhraseMonsterBattleMode(glm::vec3 angles) : cameraAngles(angles) {}

// A listener bound to a mode that is gone is skipped by the recogniser, so the destructor leaves the
// stream alone (it may run after the UI runtime has been reset).
PhraseMonsterBattleMode::~PhraseMonsterBattleMode() = default;

void PhraseMonsterBattleMode::EndGame() {
  // Read before anything changes: a repeated EndGame cleans up again but raises the end event just
  // once.
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  RemoveGestureListener();
  StopIdleTimer();
  // Overrides still reach the monster here, for instance to lock it, so this and the hiding come
  // before the references are cleared.
  ReleaseStage();
  HideMonster();
  monsterObject = nullptr;
  monster = nullptr;
  vehicle = nullptr;
  BattleGameMode::EndGame();
  if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

// A press needs a ray hit at the point where the drag began, but a release is passed on wherever
// the finger ends. OnMonsterReleased sorts out strays by the state.
void PhraseMonsterBattleMode::OnGesture(const gui::Gesture& gesture) {
  if (gesture.kind != gui::GestureKind::Drag) return;
  if (gesture.phase == gui::GesturePhase::Started) {
    if (engine::SceneObject* hit = RaycastAnimal(gesture.startPosition)) OnMonsterPressed(hit);
  } else if (gesture.phase == gui::GesturePhase::Ended) {
    OnMonsterReleased();
  }
}

float PhraseMonsterBattleMode::GetAttackDuration() const { return 1.0f; }

void PhraseMonsterBattleMode::OnIdleTaunt() {
  if (Monster* m = monster.get()) m->Fart();
  BattleGameMode::OnIdleTaunt();
}

void PhraseMonsterBattleMode::OnIdleAttack() {
  BattleGameMode::OnIdleAttack();
  Monster* m = monster.get();
  Vehicle* v = vehicle.get();
  if (m) {
    m->StopFart();
    if (v) m->Attack(&v->sceneObject(), v->center(), nullptr);
  }
  // Scheduled even without a monster, so an idle attack still costs its life as long as the
  // vehicle is there.
  After(GetAttackDuration(), [this] { OnIdleAttackEnd(); });
}

void PhraseMonsterBattleMode::OnIdleAttackEnd() {
  Vehicle* v = vehicle.get();
  if (!v) return;
  if (Monster* m = monster.get()) m->StopAttack();
  const bool alive = HitLife(GetLifeDamage(), GetLifeLossDelay());
  v->PlayTakeDamageAnimation(true, true, ShakeSeconds);
  // A press during the attack has its own turn: the idle chain waits for that turn to start it.
  if (alive && state == BattleState::Playing) StartIdleTimer();
}

// The taunt belongs to the idle chain, so stopping the chain from a press or from EndGame must
// silence it too.
void PhraseMonsterBattleMode::StopIdleTimer() {
  BattleGameMode::StopIdleTimer();
  if (Monster* m = monster.get()) m->StopFart();
}

void PhraseMonsterBattleMode::AttackMonster() {
  Monster* m = monster.get();
  engine::SceneObject* object = monsterObject.get();
  if (!m || !object) return;
  // Taken when the shot is fired: the coins appear where it was aimed, even if the monster has
  // moved by the time it lands.
  const glm::vec3 center = m->centerPosition();
  core::WeakRef<PhraseMonsterBattleMode> self(this);
  auto onCollided = [self, center] {
    PhraseMonsterBattleMode* mode = self.get();
    if (!mode) return;
    Monster* hit = mode->monster.get();
    if (!hit) return;   // the game ended while the shot flew
    mode->HitMonster(*hit);
    if (Vehicle* v = mode->vehicle.get()) v->StopAttack();
    mode->AddCoins(center);
    mode->ShowScore(hit->scorePosition());
  };
  if (Vehicle* v = vehicle.get()) {
    v->Attack(object, center, onCollided);
  } else {
    // With no vehicle to fire, the hit lands at once, so a pass still takes its effect on the
    // monster.
    onCollided();
  }
}

void PhraseMonsterBattleMode::MonsterStrikesBack() {
  Monster* m = monster.get();
  if (!m) return;
  ShowScore(m->scorePosition());
  if (Vehicle* v = vehicle.get()) m->Attack(&v->sceneObject(), v->center(), nullptr);
  After(GetAttackDuration(), [this] { OnMonsterAttackEnd(); });
}

// Takes no life itself, unlike OnIdleAttackEnd; it just ends the attack and shakes the vehicle.
void PhraseMonsterBattleMode::OnMonsterAttackEnd() {
  Monster* m = monster.get();
  if (!m) return;
  m->StopAttack();
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, ShakeSeconds);
}

void PhraseMonsterBattleMode::RetrySpeech() {
  if (IsStopped()) return;
  state = BattleState::Playing;
  HidePopup();
  StartIdleTimer();
  RaiseTriggerGame();
}

void PhraseMonsterBattleMode::OnMonsterPressed(engine::SceneObject* /*target*/) {
  if (state != BattleState::Playing) return;
  Monster* m = monster.get();
  if (!m) return;
  // Changed before the event goes out, so a second press finds Recording and is ignored.
  state = BattleState::Recording;
  HideHint();
  m->SetShieldActive(false);
  OnHeld(*m);
  ShowPopup();
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data()});
  StopIdleTimer();
}

void PhraseMonsterBattleMode::OnMonsterReleased() {
  if (state != BattleState::Recording) return;
  // Set before the event: if an answer arrived inside the trigger and moved the state on, a later
  // assignment would overwrite it.
  state = BattleState::Evaluating;
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
  if (Monster* m = monster.get()) m->SetShieldActive(true);
  OnLetGo();
}

void PhraseMonsterBattleMode::BindMonster(engine::SceneObject* object) {
  // Null clears both references. An object without a Monster stays bound and can still be placed
  // or hidden, while steps that need the Monster skip themselves.
  monsterObject = object;
  monster = object ? object->getComponent<Monster>() : nullptr;
  if (object && !monster) core::Log::warning("[PhraseMonsterBattleMode] the monster object has no Monster: " + object->name());
}

void PhraseMonsterBattleMode::WakeMonster() {
  engine::SceneObject* object = monsterObject.get();
  if (!object) return;
  object->setActive(true);
  if (Monster* m = monster.get()) {
    m->SetShieldActive(true);
    m->Work();
  }
}

void PhraseMonsterBattleMode::PlaceMonster(glm::vec3 position, glm::quat rotation) {
  if (engine::SceneObject* object = monsterObject.get()) {
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
  }
}

void PhraseMonsterBattleMode::ConfrontMonster(std::function<void()> afterGuide) {
  Monster* m = monster.get();
  engine::SceneObject* object = monsterObject.get();
  Vehicle* v = vehicle.get();
  // Must come before FrontPose below, which reads the rotation this turn sets.
  if (m && object && v) BattleStaging::FaceVehicle(object->transform(), *v);
  if (m) m->Roar();
  if (!m || !object || !v) {
    // With the monster, its object or the vehicle absent there is no pose to compute, so combat
    // starts without one and the guide step is still handed on.
    EnterCombat(std::nullopt, std::move(afterGuide));
    return;
  }
  // The camera stands in front of the monster (it now faces the vehicle), above and back by its size.
  const engine::Transform& t = object->transform();
  // The height sets the distance, with a floor: a monster 1.2 high is framed as 2.5, one 4 high as
  // 4.
  EnterCombat(BattleStaging::FrontPose(t.position(), t.rotation(), std::max(m->boundsSize.y, kMinCameraScale),
                                       cameraAngles),
              std::move(afterGuide));
}

void PhraseMonsterBattleMode::ShowPopup() {
  if (Monster* m = monster.get()) ShortSentenceCardCmd::inst().ShowOrHidePopup(true, m->headPosition());
}

void PhraseMonsterBattleMode::HidePopup() {
  Monster* m = monster.get();
  // Hiding has to work after the monster is gone as well, so a zero position is passed then.
  ShortSentenceCardCmd::inst().ShowOrHidePopup(false, m ? m->headPosition() : glm::vec3(0.0f));
}

void PhraseMonsterBattleMode::HideMonster() {
  if (engine::SceneObject* object = monsterObject.get()) object->setActive(false);
}

void PhraseMonsterBattleMode::RaiseTriggerGame() {
  Monster* m = monster.get();
  ObjectArray args{GetGameType()};
  // An empty reference keeps the argument list at two entries when no monster is bound.
  args.push_back(m ? m->data() : ContentRef<PhraseData>{});
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
}

void PhraseMonsterBattleMode::ShowPhraseHint() {
  if (Monster* m = monster.get()) {
    // The phrase is held weakly; locking keeps it alive during the call, and an expired one shows
    // no hint.
    if (std::shared_ptr<PhraseData> phrase = m->data().lock()) ShowHint(phrase->en, phrase->audio, nullptr);
  }
}

// The first matching case wins, so a completing pass gets its own line rather than the streak's.
// Streaks of 2, 4 and 6 speak, 1 and 3 stay silent, and 0 needs its own test because 0 % 2 is also
// 0.
void PhraseMonsterBattleMode::PlayPhraseResultLine(const char* completeLine) {
  if (IsFinalVictory()) {
    SoundMgr::Instance().PLaySoundDialogue(FinalVictoryLine, 1.0f);
  } else if (IsComplete()) {
    SoundMgr::Instance().PLaySoundDialogue(completeLine, 1.0f);
  } else if (IsPassed() && streak > 0 && streak % 2 == 0) {
    SpeakLine(StreakLine);
  }
}
