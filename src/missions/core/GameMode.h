#pragma once
// GameMode: one game of a card mission. It presents the exercise, takes
// the spoken scores, decides pass or fail (60 and more passes), costs
// lives through the mission and reports the end of the game once. The
// mission sets the three callbacks and owns the mode; a mode the mission
// drops is released later, never inside one of its own calls.
//
// Nothing of a game outlives it: every timer, tween and awaited step a
// mode starts goes through After / Own / AwaitGuide, and EndGame ends them
// all (ReleaseOwned). A continuation that comes due after EndGame, or
// after the mode is gone, does nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/timers/Timer.h"
#include "missions/GameType.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace Tools {
class SimpleTask;
}

class GameMode : public core::Object {
 public:
  static constexpr float PassScore = 60.0f;

  GameMode();
  ~GameMode() override;

  std::function<void(int)> onGameEnd;           // (failCount), once, when the game is over
  std::function<bool(int, float)> onLifeHit;    // (damage, delay) -> lives remain; the mission's LoseLife
  std::function<void(float)> onProgress;        // part of the game done, 0..1; may be unset
  bool isLastGame = false;                      // the mission's last game
  float score = 0.0f;                           // the last evaluated score, 0..100
  int failCount = 0;                            // failed answers in this game
  int correctCount = 0;                         // passed answers in this game
  int streak = 0;                               // passed answers in a row

  virtual GameType GetGameType() const = 0;
  virtual std::string GetGuideVideo() const = 0;    // such as "guide/word_direct_read.mp4"
  virtual std::string GetGuideKey() const = 0;      // the modes return their GameType's name
  virtual bool IsComplete() const = 0;              // every target done
  virtual bool IsFinalVictory() const;              // isLastGame and IsComplete
  virtual bool IsPassed() const;                    // score >= 60
  virtual float GetLifeLossDelay() const;           // 0: seconds before a lost life shows
  virtual int GetLifeDamage() const;                // 1: lives one failure costs
  virtual void StartGame(bool isAwakeGame) = 0;     // true when started on arrival at the game point
  virtual void EndGame() = 0;                       // for good; releases what the game made (ReleaseOwned)
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void ReceiveScore(float score) = 0;       // -1: the speech service gave no result

  bool HasEnded() const { return m_ended; }         // ReleaseOwned has run

 protected:
  virtual void AttackMonster() = 0;                 // a passed answer
  virtual void MonsterStrikesBack() = 0;            // a failed answer
  virtual void RetrySpeech() = 0;                   // a score of -1: ask again
  virtual void NextTurn() = 0;                      // after the answer delay: next target, or finish
  virtual void PlayResultLine() = 0;                // the spoken line after an answer

  bool ShowsGuide() const { return true; }          // a fixed switch: every game shows its guide
  /// The crow hint with `text` and `audioUrl`; onDone is not passed on.
  void ShowHint(const std::string& text, const std::string& audioUrl, std::function<void()> onDone);
  void HideHint();                                  // stops the crow hint

  /// A game-time one-shot timer the mode owns; `action` runs only while the mode lives and has not ended,
  /// so it may use the mode. Asked for after the end: a timer already done.
  Timer::Ptr After(float seconds, std::function<void()> action);
  /// A tween the mode owns: killed by ReleaseOwned.
  void Own(tween::TweenPtr tween);
  /// GuideCameraMgr::Show(GetGuideKey(), GetGuideVideo()), then `then` once it completes, unless the mode ended.
  void AwaitGuide(std::function<void()> then);
  /// Cancels every owned timer, tween and await and marks the mode ended. Safe to call again.
  void ReleaseOwned();

 private:
  std::vector<Timer::Ptr> m_timers;
  std::vector<tween::TweenPtr> m_tweens;
  std::vector<std::unique_ptr<Tools::SimpleTask>> m_awaits;
  bool m_ended = false;
};
