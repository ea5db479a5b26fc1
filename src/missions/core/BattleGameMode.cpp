/*
 * Runs the turn cycle that the monster battles share: a score is judged, the monster is hit or
 * strikes back, and a timer leads on to NextTurn. The state field records how far an answer has
 * got, so that Resume can pick up exactly the step a pause held back. Two timers drive the rest,
 * one for the delay after an answer and one for the silent child. Lives and the end of the game go
 * out through onLifeHit and onGameEnd, which the mission connects.
 */
#include "missions/core/BattleGameMode.h"

#include <exception>
#include <utility>

#include "framework/sound/SoundMgr.h"
#include "hud/top/TopCmd.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "world/dialogue/Dialogue.h"
#include "world/vehicle/Vehicle.h"

namespace {

// SpeakTts throws for a clip the build lacks; a missing line must not end the game.
void SpeakLine(const std::string& line) {
  try {
    Dialogue::SpeakTts(line, nullptr);
  } catch (const std::exception& error) {
    core::Log::warning("[BattleGameMode] line not spoken: " + std::string(error.what()));
  }
}

}  // namespace

void BattleGameMode::Pause() {
  isPaused = true;
  Timer::Pause(idleTimer);
}

void BattleGameMode::Resume() {
  // Only a paused battle has something held back to go on with: an early NextTurn or FinishGame would
  // cut the answer delay short.
  if (!isPaused) return;
  // Cleared before the switch, because ReceiveScore and FinishGame both turn back while isPaused
  // is set.
  isPaused = false;
  Timer::Resume(idleTimer);
  if (HasEnded()) return;
  switch (state) {
    case BattleState::Scored:
      ReceiveScore(score);
      break;
    case BattleState::AfterScore:
      // The delay's own NextTurn may still be due (it stood still with the time scale): this one replaces it.
      Timer::Cancel(answerDelay);
      answerDelay = nullptr;
      NextTurn();
      break;
    case BattleState::Finishing:
      FinishGame();
      break;
    default:
      break;
  }
}

void BattleGameMode::ReceiveScore(float value) {
  if (IsStopped() || HasEnded()) return;
  if (value < 0.0f) {   // -1: the speech service had no result; nothing is counted
    RetrySpeech();
    return;
  }
  score = value;
  // The state is set before the pause test so that Resume can find the score. An 80 that arrives
  // in a pause is only stored; Resume passes it in again, and streak and correctCount move then,
  // once.
  state = BattleState::Scored;
  if (isPaused) return;   // kept for Resume

  if (IsPassed()) {
    ++streak;
    ++correctCount;
    AttackMonster();
    state = BattleState::AfterScore;
  } else {
    streak = 0;
    ++failCount;
    // With no mission connected the battle counts as alive. The monster still strikes back when
    // the last life goes, and only then does the battle stop.
    const bool alive = onLifeHit ? onLifeHit(GetLifeDamage(), GetLifeLossDelay()) : true;
    MonsterStrikesBack();
    if (!alive) {
      OutOfLives();
      return;   // the mission shows the failed screen; no next turn
    }
    state = BattleState::AfterScore;
  }
  // At most one NextTurn is pending: a further answer replaces the earlier delay.
  Timer::Cancel(answerDelay);
  answerDelay = After(GetNextDelay(), [this] {
    answerDelay = nullptr;
    NextTurn();
  });
}

void BattleGameMode::EndGame() {
  StopIdleTimer();
  Timer::Cancel(answerDelay);
  answerDelay = nullptr;
  ReleaseOwned();
}

float BattleGameMode::GetNextDelay() const { return IsPassed() ? 1.0f : 2.0f; }

float BattleGameMode::GetAttackDuration() const { return 0.5f; }

void BattleGameMode::StartIdleTimer() {
  // A running timer is kept, so repeated calls do not push the taunt further away.
  if (idleTimer && !idleTimer->isDone()) return;
  idleTimer = After(idleTauntDelay, [this] { OnIdleTaunt(); });
}

void BattleGameMode::StopIdleTimer() {
  Timer::Cancel(idleTimer);
  idleTimer = nullptr;
}

void BattleGameMode::OnIdleTaunt() {
  // The second stage reuses idleTimer, so Pause, Resume and StopIdleTimer act on whichever stage
  // is running. With the default delays the attack comes 10 seconds after StartIdleTimer.
  idleTimer = After(idleAttackDelay, [this] { OnIdleAttack(); });
}

void BattleGameMode::OnIdleAttack() { idleTimer = nullptr; }

void BattleGameMode::ShowScore(glm::vec3 position) { TopCmd::inst().ShowScoreResult(score, position); }

void BattleGameMode::PlayResultLine() {
  // The order matters: the final victory goes before the ordinary win, and the streak line is left
  // for passes that do not complete the game. It is spoken at streaks of 2, 4, 6 and so on, and a
  // failed answer starts the count again.
  if (IsFinalVictory()) {
    SoundMgr::Instance().PLaySoundDialogue(FinalVictoryLine, 1.0f);
  } else if (IsComplete()) {
    const char* line = failCount <= 1 ? CleanWinLine : failCount == 2 ? GoodWinLine : TryHarderLine;
    SoundMgr::Instance().PLaySoundDialogue(line, 1.0f);
  } else if (IsPassed() && streak > 0 && streak % 2 == 0) {
    SpeakLine(StreakLine);
  }
}

void BattleGameMode::FinishGame() {
  if (IsStopped() || isPaused || HasEnded() || m_reported) return;
  m_reported = true;
  // Copied for the same reason, so the report needs only local values once EndGame has run.
  const int fails = failCount;
  // Taken before EndGame: what "endGame" sets off may drop the mission's hold on this mode.
  auto report = onGameEnd;
  EndGame();
  if (report) report(fails);
}

void BattleGameMode::AddCoins(glm::vec3 position) {
  const int coins = CoinsFor(score);
  if (coins > 0) TopCmd::inst().AddCoin(position, coins, nullptr);
}

void BattleGameMode::SpeakInstruction() { SpeakLine(GetInstructionLine()); }

bool BattleGameMode::HitLife(int damage, float delay) {
  if (IsStopped() || HasEnded()) return false;   // a stopped game takes no more lives
  const bool alive = onLifeHit ? onLifeHit(damage, delay) : true;
  if (!alive) OutOfLives();
  return alive;
}

int BattleGameMode::CoinsFor(float value) {
  // Tested from the top down, so each bound belongs to the higher band: 90 pays 3 coins, 89.9 pays
  // 2 and 74.9 pays 1.
  if (value >= 90.0f) return 3;
  if (value >= 75.0f) return 2;
  if (value >= PassScore) return 1;
  return 0;
}

void BattleGameMode::OutOfLives() {
  // Stopped comes first, as it is what makes later scores and FinishGame turn back. A pending
  // answerDelay is not cancelled here, so NextTurn itself must check IsStopped.
  Stop();
  StopIdleTimer();
  OnOutOfLives();
}

void BattleGameMode::OnGesture(const gui::Gesture&) {}

void BattleGameMode::EnterCombat(std::optional<CombatPose> pose, std::function<void()> afterGuide) {
  // The camera glide may outlast the mode, so the callback holds it weakly and does nothing once
  // the mode is gone or has ended.
  core::WeakRef<BattleGameMode> self(this);
  auto afterCamera = [self, afterGuide = std::move(afterGuide)] {
    BattleGameMode* mode = self.get();
    if (!mode || mode->HasEnded()) return;
    mode->AwaitGuide(afterGuide);
  };
  Vehicle* v = vehicle.get();
  if (!pose || !v) {
    core::Log::warning(core::format("[BattleGameMode] game {0} started without its monster or vehicle: the camera stays",
                                    static_cast<int>(GetGameType())));
    afterCamera();
    return;
  }
  v->SwitchToCombatPerspective(pose->position, pose->rotation, afterCamera);
}

void BattleGameMode::AddGestureListener() {
  if (m_listening) return;
  m_listening = true;
  gui::GestureRecognizer::instance().onGesture.add(
      core::Handler<const gui::Gesture&>::bind(this, &BattleGameMode::OnGesture));
}

void BattleGameMode::RemoveGestureListener() {
  if (!m_listening) return;
  m_listening = false;
  gui::GestureRecognizer::instance().onGesture.removeAll(
      core::Handler<const gui::Gesture&>::bind(this, &BattleGameMode::OnGesture));
}

engine::SceneObject* BattleGameMode::RaycastAnimal(glm::vec2 screenPoint) const {
  Vehicle* v = vehicle.get();
  engine::Camera* camera = v ? v->cam() : nullptr;
  if (!camera) return nullptr;
  const engine::Ray ray = camera->screenPointToRay(screenPoint);
  // Only the "Animal" layer is tested, so scenery in front of a monster does not block the press.
  const std::uint32_t mask = engine::Layers::maskOf(engine::Layers::nameToLayer("Animal"));
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(ray.origin, ray.direction, RayLength, mask, hit) || !hit.collider) return nullptr;
  return &hit.collider->sceneObject();
}
