#pragma once
// BattleGameMode: the base of every monster battle. It takes the scores
// (ReceiveScore), keeps the battle state, waits the answer delay before
// NextTurn, counts streaks and failures, pays coins, shows the score, has
// a silent child's monster taunt after 5 s and attack 5 s later, and
// speaks the result lines.
//
// The answer-delay timer is kept (answerDelay): a Resume in AfterScore
// cancels it before running NextTurn itself, so one answer never runs two
// turns. When the mission answers that no life is left (onLifeHit false,
// after a failed answer or an idle attack), the mode stops (Stop) and
// OnOutOfLives lets the battle drop its gesture listener: later presses
// and scores do nothing. Stop leaves EndGame working: a retry is Stop,
// then EndGame, which still releases everything and raises "endGame".
// Concrete NextTurn implementations return at once while isPaused or
// IsStopped.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "missions/core/BattleState.h"
#include "missions/core/GameItem.h"
#include "missions/core/GameMode.h"
#include "platform/core/Object.h"

namespace engine {
class SceneObject;
}
namespace gui {
struct Gesture;
}
class Vehicle;

class BattleGameMode : public GameMode {
 public:
  static constexpr const char* FinalVictoryLine = "Dialogs/太棒了,我们击败了破坏兽。";
  static constexpr const char* CleanWinLine = "Dialogs/太棒了！继续前进";   // 0 or 1 failures
  static constexpr const char* GoodWinLine = "Dialogs/干得好！继续前进";    // 2 failures
  static constexpr const char* TryHarderLine = "Dialogs/还需继续努力哦";    // 3 or more
  static constexpr const char* StreakLine = "Dialogs/Good!";               // every second pass in a row
  static constexpr float RayLength = 100.0f;                                // how far a press reaches into the scene

  /// Where the combat camera stands and which way it looks.
  struct CombatPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  core::WeakRef<Vehicle> vehicle;     // the player's vehicle, from Init
  bool isPaused = false;
  BattleState state = BattleState::Initial;
  float idleTauntDelay = 5.0f;
  float idleAttackDelay = 5.0f;
  Timer::Ptr idleTimer;               // the running idle timer, or none
  Timer::Ptr answerDelay;             // the pending NextTurn after an answer, or none

  /// The line the mission speaks when this game's monster comes into view.
  virtual std::string GetEncounterLine() const = 0;
  /// The vehicle, the game, the last-game flag and where the game's monster stands; before StartGame.
  virtual void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
                    glm::quat rotation) = 0;

  void Pause() override;              // isPaused; the idle timer pauses
  void Resume() override;             // the idle timer resumes; then Scored / AfterScore / Finishing go on
  void ReceiveScore(float score) override;
  /// Releases what the battle base owns (idle and answer timers, ReleaseOwned); overrides call it.
  void EndGame() override;

  /// A gesture of the recogniser while the battle listens (AddGestureListener); base: nothing.
  virtual void OnGesture(const gui::Gesture& gesture);

  bool IsStopped() const { return state == BattleState::Stopped; }
  void Stop() { state = BattleState::Stopped; }

 protected:
  virtual std::string GetInstructionLine() const = 0;   // such as "Dialogs/自己读"
  virtual float GetNextDelay() const;                   // 1 after a pass, 2 after a fail
  virtual float GetAttackDuration() const;              // 0.5: seconds a monster attack lasts
  virtual void StartIdleTimer();                        // unless one runs: the taunt in idleTauntDelay
  virtual void StopIdleTimer();
  virtual void OnIdleTaunt();                           // base: the attack in idleAttackDelay
  virtual void OnIdleAttack();                          // base: idleTimer none
  virtual void ShowScore(glm::vec3 position);           // TopCmd::ShowScoreResult(score, position)
  /// Called once when the mission answers that no life is left; the battles drop their gesture listener here.
  virtual void OnOutOfLives() { RemoveGestureListener(); }

  /// The vehicle camera glides to `pose`; then, unless the game ended on the way, the guide is awaited and
  /// `afterGuide` runs. Without a pose (nothing to frame) or a vehicle the camera stays, logged, and the wait
  /// begins at once.
  void EnterCombat(std::optional<CombatPose> pose, std::function<void()> afterGuide);
  void AddGestureListener();                            // OnGesture hears the recogniser (once)
  void RemoveGestureListener();
  /// The object whose "Animal" collider a ray from the vehicle camera through the screen point hits within
  /// RayLength, or null.
  engine::SceneObject* RaycastAnimal(glm::vec2 screenPoint) const;

  void PlayResultLine() override;
  /// Ends the game and reports it (onGameEnd once), unless stopped, paused or ended already.
  void FinishGame();
  /// 3, 2 or 1 coins for 90, 75 and 60 and more, flown from the world point to the HUD; none below 60.
  void AddCoins(glm::vec3 position);
  void SpeakInstruction();                              // Dialogue::SpeakTts(GetInstructionLine()); never called
  /// onLifeHit(damage, delay); on "no life left" Stop and OnOutOfLives. Whether lives remain (false once stopped).
  bool HitLife(int damage, float delay);
  /// Coins a score pays (0 below 60).
  static int CoinsFor(float score);

 private:
  void OutOfLives();       // Stop, idle chain off, OnOutOfLives
  bool m_reported = false; // onGameEnd has been called
  bool m_listening = false; // OnGesture hears the recogniser
};
