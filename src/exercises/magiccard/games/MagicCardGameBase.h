#pragma once
// MagicCardGameBase: one game of the magic-card mode. The manager makes
// it for the running entry of the card's list, starts it on a stage (a
// camera and a stage object), hands it every spoken score and ends it
// when the next game, a mode switch, a new card or the scene's end
// replaces it. A game that is passed ends itself, then calls OnPassGame
// once.
//
// Every game opens the same way: the prologue is spoken (not waited for),
// and the first time a game type plays on this device its guide video
// follows half a second later; the game goes on (OnStarted) once the
// video is closed. Every later step that waits (the half second after an
// answer, the guide) is owned by the game: EndGame drops them all, and a
// step that comes due after the end, or after the game is gone, does
// nothing. While the game lives, each answer's waiting step runs to its
// end, so two scores close together are both counted.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/timers/Timer.h"
#include "missions/GameType.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Routine;
class SceneObject;
}  // namespace engine
namespace gui {
struct Gesture;
}
namespace Tools {
class SimpleTask;
}

namespace Vesk::MagicCard {

class MagicCardGameBaseVo;

class MagicCardGameBase : public core::Object {
 public:
  enum class GameState {
    Lock = 1,
    WaitStart = 2,
    Selected = 3,
    Answering = 4,
    WaitScore = 5,
    ReceivedScore = 6,
    Complete = 7,
    Break = 10
  };

  static constexpr float PassScore = 60.0f;
  static constexpr float StepDelay = 0.5f;          // seconds before the guide, and after an answer
  static constexpr float RayLength = 100.0f;        // how far a press reaches into the stage
  static constexpr const char* GuidePrefix = "quick_";

  MagicCardGameBase();
  ~MagicCardGameBase() override;

  std::function<void()> OnPassGame;   // set by the manager; called once, after the game ended itself
  bool isPause = false;               // a score is only stored while set; nothing sets it
  GameState state = GameState::Lock;
  float score = 0.0f;                 // the last score
  int rightCount = 0;                 // right answers so far

  bool isbreak() const { return state == GameState::Break; }
  /// "quick_" and the name of the game's type, such as "quick_WordFollowRead".
  std::string guideKey() const;
  /// The guide video of guideKey has not been shown on this device yet.
  bool enableGuide() const;

  virtual GameType gameType() const = 0;
  virtual std::string prologue() const = 0;          // a built-in line, such as "Dialogs/跟着读"
  virtual bool isCompleteGame() const = 0;
  /// Plays `entry` on the stage: `camera` and `stage` (the monster or the speaker).
  virtual void StartGame(std::shared_ptr<MagicCardGameBaseVo> entry, engine::Camera* camera,
                         engine::SceneObject* stage) = 0;
  /// For good: audio off, gestures unheard, every waiting step dropped. Safe to call again.
  virtual void EndGame();
  /// A spoken score, 0 to 100; -1 when the speech service gave none.
  virtual void ReceivedAnswer(float score) = 0;
  virtual bool isAnswerRight() const { return IsRight(score); }
  virtual std::string guideURL() const = 0;

  bool HasEnded() const { return m_ended; }
  /// The name of a magic-card game type ("WordFollowRead"); the number for any other type.
  static std::string GameTypeName(GameType type);
  static bool IsRight(float answer) { return answer >= PassScore; }

 protected:
  /// The crow flies with `text` as subtitle and plays `sound` three times; then `callback` (may be empty).
  void StartCrow(const std::string& text, const std::string& sound, std::function<void()> callback);
  /// The crow stops at once (its callback dropped) and the dialogue channel falls silent.
  void StopAllAudio();
  /// Speaks the prologue without waiting (a missing line is logged, never fatal).
  void PlayPrologue();
  /// The common opening: the prologue, the guide when due, then OnStarted unless the game ended meanwhile.
  void BeginGame();
  /// What the game does once its opening is over.
  virtual void OnStarted() = 0;

  /// (game->*step)(args...) in `seconds` of game time, while the game lives and has not ended.
  template <class Game, class... Args>
  void After(float seconds, void (Game::*step)(Args...), Args... args) {
    core::WeakRef<Game> self(static_cast<Game*>(this));
    Own(Timer::Register(seconds, [self, step, args...] {
      Game* game = self.get();
      if (!game || game->HasEnded()) return;
      (game->*step)(args...);
    }));
  }

  void RegisterGestureEvent();     // OnGestureEvent hears the recogniser (once)
  void UnregisterGestureEvent();
  virtual void OnGestureEvent(const gui::Gesture& gesture) = 0;

 private:
  /// Half a second and the guide video when `guide`, then OnStarted, each step only while the game lives on.
  static engine::Routine OpenGame(core::WeakRef<MagicCardGameBase> self, bool guide);
  void Own(Timer::Ptr timer);
  void ReleaseOwned();

  std::vector<Timer::Ptr> m_timers;
  std::vector<std::unique_ptr<Tools::SimpleTask>> m_awaits;
  bool m_ended = false;
  bool m_listening = false;
};

}  // namespace Vesk::MagicCard
