#include "framework/sound/SoundTask.h"

#include "content/loader/ResourcesLoadManager.h"
#include "framework/sound/SoundService.h"

SoundTask::SoundTask(std::string sound, std::function<void()> callback, std::function<void(float)> initCallback,
                     std::function<void(std::shared_ptr<engine::AudioClip>)> initAudioCallback)
    : m_sound(std::move(sound)),
      m_callback(std::move(callback)),
      m_InitCallback(std::move(initCallback)),
      m_initAudioCalback(std::move(initAudioCallback)) {}

void SoundTask::run() {
  // The queue keeps a running task alive; the load only needs a weak hold.
  std::weak_ptr<SoundTask> weak = std::static_pointer_cast<SoundTask>(shared_from_this());
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAudio(m_sound, true, [weak](std::shared_ptr<engine::AudioClip> clip) {
    if (auto self = weak.lock()) self->OnLoaded(std::move(clip));
  });
}

void SoundTask::OnLoaded(std::shared_ptr<engine::AudioClip> clip) {
  if (IsExit) return;
  if (!clip) {   // the resource manager has logged why
    End();
    return;
  }
  if (m_InitCallback) m_InitCallback(static_cast<float>(clip->length()));
  if (m_initAudioCalback) m_initAudioCalback(clip);
  if (IsExit) return;   // a callback stopped the task
  m_playing = clip;
  SoundService::Instance().play(clip);
  std::weak_ptr<SoundTask> weak = std::static_pointer_cast<SoundTask>(shared_from_this());
  Timer = ::Timer::Register(static_cast<float>(clip->length()), [weak] {
    if (auto self = weak.lock()) self->End();
  });
}

void SoundTask::End() {
  if (IsExit) return;
  Timer.reset();
  if (auto callback = m_callback) callback();
  if (IsExit) return;   // the callback stopped the task
  exit();
}

void SoundTask::stop() {
  if (IsExit) return;
  exit();
  TaskBase::stop();
  ::Timer::Cancel(Timer);
  Timer.reset();
  // Only this task's own sound: the channel may already carry the next
  // sound of the sequence, or another caller's clip.
  SoundService& service = SoundService::Instance();
  engine::AudioSource* source = service.m_audioSource.get();
  if (m_playing && source && source->clip() == m_playing) service.stop();
  m_playing.reset();
  m_callback = nullptr;
  m_InitCallback = nullptr;
}
