#pragma once
// CoursewareGameMode: one game played on a card's courseware timeline, in
// which the child speaks the lesson's dialogue lines. The timeline has no
// clock of its own; this mode is that clock: a looping 0.1 s game-time tick
// steps one frame and refreshes it as playing, and the mode holds the
// clock at each line (CheckLineStop of the concrete mode, which fires
// "triggerGame" [GameType, DialogueLineBehavior*]) until the line's score
// comes. A score of 60 or more passes, a lower one costs a life through
// onLifeHit; either moves on to the next line in list order (unless no
// life is left), -1 keeps the line held. At the last frame the mode speaks
// the closing line (at most one fail) and 1 s later ends the game.
//
// The mission owns the timeline (through its courseware player) and the
// mode only drives it: the mode keeps it weakly and its lines are read
// only while it lives. Everything the mode starts ends with it: EndGame
// stops the tick and cancels the 1 s end (an owned timer), and the clock
// starts after the guide video only while the mode still plays. Once
// onLifeHit has answered that no life is left the mode stays held for
// good: Pause and Resume no longer move its clock, and scores are ignored,
// so nothing plays on behind the failure screen.

#include <string>
#include <vector>

#include "courseware/CoursewareTimeline.h"
#include "framework/timers/Timer.h"
#include "missions/core/GameMode.h"
#include "platform/core/Object.h"

class DialogueLineBehavior;

class CoursewareGameMode : public GameMode {
 public:
  static constexpr float TickSeconds = 0.1f;          // one timeline frame
  static constexpr float CompleteDelay = 1.0f;        // from the last frame to the end of the game
  static constexpr const char* ResultLine = "Dialogs/读的非常棒！";
  static constexpr int ResultLineMaxFails = 1;        // the closing line needs at most this many fails

  ~CoursewareGameMode() override;

  core::WeakRef<CoursewareTimeline> timeline;         // from Init until EndGame; the mission's
  std::vector<DialogueLineBehavior*> lines;           // the timeline's lines in document order (composites opened)
  int lineIndex = 0;                                  // the line the child speaks next
  Timer::Ptr tickTimer;                               // the looping 0.1 s tick, or none while the clock stands

  bool IsComplete() const override;                   // the timeline stands at its last frame
  void StartGame(bool isAwakeGame) override;          // the guide video, then the tick
  void EndGame() override;                            // tick stopped, timers cancelled, timeline let go, "endGame"
  void Pause() override;                              // the timeline's pausable behaviours and the tick
  void Resume() override;                             // the same, again; nothing once out of lives
  void ReceiveScore(float score) override;            // -1 holds the line; else pass or fail, then the next line

  /// Whether the clock holds at the current line now; a hold has already paused the mode.
  virtual bool CheckLineStop() = 0;
  /// Rewinds `timeline` to frame 0 as a drag and collects its lines; before StartGame.
  virtual void Init(CoursewareTimeline* timeline);
  /// One 0.1 s step of the clock (see the class comment).
  virtual void Tick();

  DialogueLineBehavior* GetCurrentLine() const;       // lines[lineIndex], or none past the last
  bool HasCurrentLine() const { return lineIndex < static_cast<int>(lines.size()); }
  bool IsOutOfLives() const { return m_outOfLives; }

 protected:
  void AttackMonster() override;                      // a passed line: counted, next line
  void MonsterStrikesBack() override;                 // a failed line: a life; the next line while lives remain
  void RetrySpeech() override;                        // nothing: the same line stays held
  void NextTurn() override;                           // Resume, then the next line
  void PlayResultLine() override;                     // the closing line at the end, with at most one fail

  void StartTick();                                   // the running tick, or a new one
  void StopTick();                                    // cancelled and forgotten
  /// The tick found the last frame (the clock is stopped): the closing line, and the end of the game 1 s later.
  virtual void OnTimelineEnd();
  void CompleteGame();                                // EndGame, then onGameEnd(failCount)
  /// "triggerGame" [the game type, the current line].
  void TriggerLine();
  CoursewareTimeline* Timeline() const { return timeline.get(); }

 private:
  Timer::Ptr m_completeTimer;                         // the 1 s end, owned (After)
  bool m_guideDone = false;                           // the guide has closed: the clock may run
  bool m_paused = false;                              // the last of Pause and Resume was Pause
  bool m_outOfLives = false;                          // held for good
  bool m_endAnnounced = false;                        // "endGame" was raised
};
