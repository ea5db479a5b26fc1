#include "exercises/magiccard/games/MagicCardGameWordFollowRead.h"

#include <utility>

#include "exercises/magiccard/CardMoveMono3.h"
#include "framework/sound/SoundTask.h"

namespace Vesk::MagicCard {

MagicCardGameWordFollowRead::MagicCardGameWordFollowRead() = default;

// The word's end reaches the game only through a weak handle: a game dropped without EndGame just loses it.
MagicCardGameWordFollowRead::~MagicCardGameWordFollowRead() = default;

void MagicCardGameWordFollowRead::SelectedCardMono(engine::SceneObject* /*selected*/) {
  if (state != GameState::WaitStart) return;
  state = GameState::Selected;
  StopAllAudio();
  if (CardMoveMono3* monster = cardMonster.get()) {
    monster->Selected();
    monster->Lock();
  }
  StopWord();
  core::WeakRef<MagicCardGameWordFollowRead> self(this);
  soundTask = std::make_shared<SoundTask>(data ? data->audio : std::string(), [self] {
    if (MagicCardGameWordFollowRead* game = self.get(); game && !game->HasEnded()) game->OnWordPlayed();
  });
  // Kept by a local too: a sound that cannot be loaded ends inside execute.
  std::shared_ptr<SoundTask> task = soundTask;
  task->execute();
}

void MagicCardGameWordFollowRead::OnWordPlayed() {
  if (state != GameState::Selected) return;
  state = GameState::Answering;
  TriggerAttack(true);
}

void MagicCardGameWordFollowRead::UnselectedCardMono() {
  if (state != GameState::Selected) {
    MagicCardGameWordBase::UnselectedCardMono();
    return;
  }
  // Let go while the word still plays: the turn ends with nothing recorded.
  state = GameState::WaitStart;
  StopWord();
  if (CardMoveMono3* monster = cardMonster.get()) {
    monster->Unlock();
    monster->Unselected();
    monster->HideHeadIcon();
  }
}

void MagicCardGameWordFollowRead::EndGame() {
  StopWord();
  MagicCardGameWordBase::EndGame();
}

void MagicCardGameWordFollowRead::StopWord() {
  if (std::shared_ptr<SoundTask> task = std::exchange(soundTask, nullptr)) task->stop();
}

}  // namespace Vesk::MagicCard
