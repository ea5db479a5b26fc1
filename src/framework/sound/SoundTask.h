#pragma once
// A step of the main queue that plays one sound of the content store on
// SoundService and lets the queue go on when the clip's length has passed
// on game time (the sound itself runs on unscaled time). A sound that
// cannot be loaded ends the task at once, so a sequence never stalls on
// it. The file is kept in the local cache. A stopped task never calls back.

#include <functional>
#include <memory>
#include <string>

#include "framework/tasks/TaskBase.h"
#include "framework/timers/Timer.h"
#include "platform/engine/AudioClip.h"

class SoundTask : public TaskBase {
 public:
  SoundTask(std::string sound, std::function<void()> callback, std::function<void(float)> initCallback = nullptr,
            std::function<void(std::shared_ptr<engine::AudioClip>)> initAudioCallback = nullptr);

  void run() override;    // asks the resource manager for the sound
  void stop() override;   // exits now, leaves the waiting list, silences its own sound, never calls back
  void End();             // m_callback (when set), then exits; nothing once exited

  std::string m_sound;                                                      // path in the content store
  std::function<void()> m_callback;                                         // the sound is over (or could not be loaded)
  std::function<void(float)> m_InitCallback;                                // told the clip's length in seconds
  std::function<void(std::shared_ptr<engine::AudioClip>)> m_initAudioCalback;   // given the clip
  ::Timer::Ptr Timer;                                                       // the playing clip's length

 private:
  void OnLoaded(std::shared_ptr<engine::AudioClip> clip);
  std::shared_ptr<engine::AudioClip> m_playing;   // what this task put on SoundService
};
