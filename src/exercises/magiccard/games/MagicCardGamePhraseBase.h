#pragma once
// MagicCardGamePhraseBase: a phrase game of the magic-card mode. The stage's
// speaker offers the phrase: "triggerGame" [game type, phrase, the
// speaker's animator] has the HUD show it in a bubble and open the
// microphone button. Half a second after a score the game goes on: a right
// answer opens the next turn (or passes the game once it is complete), a
// wrong one has the crow say the phrase first, and a swipe skips that
// demonstration. A score of -1 (no result) opens the turn again at once.
// Each answer is judged by its own score, so two scores close together are
// not judged by the later one.

#include <memory>

#include "content/PhraseData.h"
#include "exercises/magiccard/games/MagicCardGameBase.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
}

namespace Vesk::MagicCard {

class MagicCardGamePhraseBase : public MagicCardGameBase {
 public:
  core::WeakRef<engine::Animator> animator;   // the speaker's
  std::shared_ptr<PhraseData> data;
  bool crowSpeaking = false;                  // a wrong answer's demonstration runs; a swipe skips it

  /// The camera is not used: the phrase stage has its own.
  void StartGame(std::shared_ptr<MagicCardGameBaseVo> entry, engine::Camera* camera,
                 engine::SceneObject* stage) override;
  void ReceivedAnswer(float answer) override;

 protected:
  void OnStarted() override;           // the first turn, then gestures are heard
  void OnGestureEvent(const gui::Gesture& gesture) override;
  void TriggerPhraseGame();            // a new turn: "triggerGame"
  void AfterAnswer(float answer);      // half a second after a score
};

}  // namespace Vesk::MagicCard
