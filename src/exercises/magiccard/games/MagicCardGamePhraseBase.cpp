/*
 * Runs a phrase game as a loop of turns driven by events and scores. StartGame keeps the phrase
 * and the speaker's animator and begins the shared opening, which ends in OnStarted and the first
 * turn. ReceivedAnswer stores a score and leaves the judging to AfterAnswer, which opens the next
 * turn, passes the game, or sets the crow going with a callback that opens the turn later.
 */
#include "exercises/magiccard/games/MagicCardGamePhraseBase.h"

#include <utility>

#include "content/ContentRef.h"
#include "exercises/magiccard/games/MagicCardGamePhraseVo.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"

namespace Vesk::MagicCard {

void MagicCardGamePhraseBase::StartGame(std::shared_ptr<MagicCardGameBaseVo> entry, engine::Camera* /*camera*/,
                                        engine::SceneObject* stage) {
  auto phrase = std::dynamic_pointer_cast<MagicCardGamePhraseVo>(entry);
  // An entry of another type casts to null and is treated like a missing phrase: logged, and the
  // opening never begins.
  data = phrase ? phrase->data : nullptr;
  animator = stage ? stage->getComponentInChildren<engine::Animator>() : nullptr;
  if (!data) {
    core::Log::error("[MagicCardGamePhraseBase] a phrase game needs its phrase");
    return;
  }
  BeginGame();
}

void MagicCardGamePhraseBase::OnStarted() {
  TriggerPhraseGame();
  RegisterGestureEvent();
}

void MagicCardGamePhraseBase::TriggerPhraseGame() {
  crowSpeaking = false;
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME,
                                    {gameType(), ContentRef<PhraseData>(data), animator});
}

void MagicCardGamePhraseBase::OnGestureEvent(const gui::Gesture& gesture) {
  if (HasEnded() || !crowSpeaking) return;
  if (gesture.kind != gui::GestureKind::Drag || gesture.phase != gui::GesturePhase::Started) return;
  // This drops the crow's callback, which would have opened the next turn, so the turn is opened
  // here instead.
  StopAllAudio();
  TriggerPhraseGame();
}

void MagicCardGamePhraseBase::ReceivedAnswer(float answer) {
  if (isbreak() || HasEnded()) return;
  if (answer == -1.0f) {
    TriggerPhraseGame();
    return;
  }
  score = answer;
  state = GameState::ReceivedScore;
  if (isPause) return;
  // The answer travels with the step: if 80 and then 40 arrive within half a second, score holds
  // 40 but the first step still judges 80.
  After(StepDelay, &MagicCardGamePhraseBase::AfterAnswer, answer);
}

void MagicCardGamePhraseBase::AfterAnswer(float answer) {
  state = isCompleteGame() ? GameState::Complete : GameState::WaitStart;
  if (IsRight(answer)) {
    ++rightCount;
    if (isCompleteGame()) {
      EndGame();
      // Moved out first: the manager drops this game from inside the call.
      if (auto pass = std::move(OnPassGame)) pass();
      return;
    }
    TriggerPhraseGame();
    return;
  }
  crowSpeaking = true;
  core::WeakRef<MagicCardGamePhraseBase> self(this);
  StartCrow(data ? data->en : std::string(), data ? data->audio : std::string(), [self] {
    if (MagicCardGamePhraseBase* game = self.get(); game && !game->HasEnded()) game->TriggerPhraseGame();
  });
}

}  // namespace Vesk::MagicCard
