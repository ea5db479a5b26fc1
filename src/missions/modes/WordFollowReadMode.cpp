#include "missions/modes/WordFollowReadMode.h"

#include <utility>

#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundTask.h"

WordFollowReadMode::WordFollowReadMode() = default;

// The task's end only reaches this mode through a weak handle, so a mode that goes without EndGame
// simply drops it.
WordFollowReadMode::~WordFollowReadMode() = default;

void WordFollowReadMode::EndGame() {
  StopSound();
  WordCardBattleMode::EndGame();
}

void WordFollowReadMode::SelectMonster(engine::SceneObject* monsterObject) {
  if (state != BattleState::Playing || !monsterObject) return;
  CardMoveMonoBase* m = LivingMonsterOf(monsterObject);
  if (!m) return;
  state = BattleState::Prompting;
  StopIdleTimer();
  HideHint();
  currentMonster = m;
  m->Selected();
  m->Lock();
  StopSound();
  core::WeakRef<WordFollowReadMode> self(this);
  std::shared_ptr<WordData> word = m->data.lock();
  soundTask = std::make_shared<SoundTask>(word ? word->audio : std::string(), [self] {
    if (WordFollowReadMode* mode = self.get(); mode && !mode->HasEnded()) mode->OnWordAudioEnd();
  });
  // Kept by a local too: audio that cannot be loaded ends inside execute, and its end may drop the field.
  std::shared_ptr<SoundTask> task = soundTask;
  task->execute();
}

void WordFollowReadMode::OnWordAudioEnd() {
  if (state != BattleState::Prompting) return;
  CardMoveMonoBase* m = currentMonster.get();
  if (!m) return;
  state = BattleState::Recording;
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {true, m->data});
}

void WordFollowReadMode::ReleaseMonster() {
  if (state == BattleState::Recording) {
    WordCardBattleMode::ReleaseMonster();
  } else if (state == BattleState::Prompting) {
    // Let go while the word still plays: the attempt ends with nothing counted.
    state = BattleState::Playing;
    StopSound();
    if (CardMoveMonoBase* m = currentMonster.get()) {
      m->Unlock();
      m->Unselected();
      m->HideHeadIcon();
    }
    StartIdleTimer();
  }
}

void WordFollowReadMode::StopSound() {
  if (std::shared_ptr<SoundTask> task = std::exchange(soundTask, nullptr)) task->stop();
}
