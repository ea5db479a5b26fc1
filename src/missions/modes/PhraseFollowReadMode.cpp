#include "missions/modes/PhraseFollowReadMode.h"

#include <utility>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundTask.h"
#include "world/monster/Monster.h"

PhraseFollowReadMode::PhraseFollowReadMode() = default;

// The task's end only reaches this mode through a weak handle, so a mode that goes without EndGame
// simply drops it.
PhraseFollowReadMode::~PhraseFollowReadMode() = default;

void PhraseFollowReadMode::EndGame() {
  StopSound();
  PhraseBattleMode::EndGame();
}

void PhraseFollowReadMode::OnMonsterPressed(engine::SceneObject* /*target*/) {
  if (state != BattleState::Playing) return;
  Monster* m = monsterComponent();
  if (!m) return;
  state = BattleState::Prompting;
  HideHint();
  m->SetShieldActive(false);
  MuteMushroom();
  ShowPopup();
  StopSound();
  core::WeakRef<PhraseFollowReadMode> self(this);
  std::shared_ptr<PhraseData> phrase = m->data().lock();
  const std::string audio = phrase ? phrase->audio : std::string();
  soundTask = std::make_shared<SoundTask>(audio, [self] {
    if (PhraseFollowReadMode* mode = self.get(); mode && !mode->HasEnded()) mode->OnPhraseAudioEnd();
  });
  // Kept by a local too: audio that cannot be loaded ends inside execute, and its end may drop the field.
  std::shared_ptr<SoundTask> task = soundTask;
  task->execute();
  StopIdleTimer();
}

void PhraseFollowReadMode::OnPhraseAudioEnd() {
  if (state != BattleState::Prompting) return;
  Monster* m = monsterComponent();
  if (!m) return;
  state = BattleState::Recording;
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data()});
}

void PhraseFollowReadMode::OnMonsterReleased() {
  if (state == BattleState::Recording) {
    state = BattleState::Evaluating;
    if (Monster* m = monsterComponent()) m->SetShieldActive(true);
    UnmuteMushroom();
    EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {false});
  } else if (state == BattleState::Prompting) {
    // Let go while the phrase still plays: the attempt ends with nothing counted.
    state = BattleState::Playing;
    StopSound();
    HidePopup();
    if (Monster* m = monsterComponent()) m->SetShieldActive(true);
    UnmuteMushroom();
    StartIdleTimer();
  }
}

void PhraseFollowReadMode::StopSound() {
  if (std::shared_ptr<SoundTask> task = std::exchange(soundTask, nullptr)) task->stop();
}
