/*
 * Plays the game's word and, from the sound task's callback, starts the timed turn; the weak
 * reference skips the turn when the view is gone by then.
 */
#include "exercises/WordCardFollowReadTopic.h"

#include <string>

#include "framework/sound/SoundTask.h"
#include "framework/tasks/TaskService.h"

void WordCardFollowReadTopic::FollowReadInit() {
  SetPage("跟读");
  auto word = model()->CardDataBase.lock();
  core::WeakRef<WordCardFollowReadTopic> self(this);
  soundTask = std::make_shared<SoundTask>(word ? word->audio : std::string(), [self] {
    if (WordCardFollowReadTopic* view = self.get()) view->ShowTime();
  });
  TaskService::Instance().addTask(soundTask);
}
