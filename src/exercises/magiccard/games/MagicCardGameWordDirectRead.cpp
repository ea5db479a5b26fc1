/*
 * Takes a press straight from WaitStart to Answering, so the repeated calls of one held drag send
 * "attackTrigger" true only once.
 */
#include "exercises/magiccard/games/MagicCardGameWordDirectRead.h"

#include "exercises/magiccard/CardMoveMono3.h"

namespace Vesk::MagicCard {

void MagicCardGameWordDirectRead::SelectedCardMono(engine::SceneObject* /*selected*/) {
  if (state != GameState::WaitStart) return;
  state = GameState::Answering;
  StopAllAudio();
  if (CardMoveMono3* monster = cardMonster.get()) {
    monster->Lock();
    monster->Selected();
  }
  TriggerAttack(true);
}

}  // namespace Vesk::MagicCard
