#include "courseware/elements/AudioElement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "content/loader/ResourcesLoadManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

AudioElement::AudioElement(std::string id) : CoursewareElement(std::move(id)) {}

AudioElement::AudioElement(const nlohmann::json& item) : CoursewareElement(item) {}

AudioElement::~AudioElement() = default;

// --- loading and unloading --------------------------------------------------

void AudioElement::Load(int, CompleteCallback onComplete, ProgressCallback onUpdate) {
  this->onComplete = std::move(onComplete);
  state = ElementState::Loading;
  const int ticket = ++m_loadTicket;
  core::WeakRef<AudioElement> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAudio(
      url, true,
      [self, ticket](std::shared_ptr<engine::AudioClip> loaded) {
        AudioElement* element = self.get();
        // Unloaded (or loaded again) while the clip was on its way.
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        // The state is set before the completion runs: when this is the last
        // element, the completion announces the whole courseware as loaded,
        // and what listens may already play it.
        if (loaded) {
          element->clip = std::move(loaded);
          element->state = ElementState::Loaded;
        } else {
          element->state = ElementState::LoadFailed;
        }
        // A copy: the callback may end this element's owner.
        CompleteCallback callback = element->onComplete;
        if (callback) callback(*element);
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

void AudioElement::Unload(bool async, CompleteCallback callback) {
  ++m_loadTicket;   // a clip still on its way is dropped on arrival
  if (engine::SceneObject* object = sourceObject.get(); object && !object->isDestroying())
    object->engine().destroy(*object);
  sourceObject.reset();
  source.reset();
  m_stopped = false;
  state = ElementState::NotLoaded;
  if (async && callback) callback(*this);
}

void AudioElement::SetActive(bool active) {
  if (engine::SceneObject* object = GetSourceObject()) object->setActive(active);
}

// --- the source -----------------------------------------------------------------

engine::SceneObject* AudioElement::GetSourceObject() const {
  engine::SceneObject* object = sourceObject.get();
  return object && !object->isDestroying() ? object : nullptr;
}

engine::AudioSource* AudioElement::LiveSource() const {
  engine::AudioSource* live = source.get();
  if (!live || live->isDestroying() || live->sceneObject().isDestroying()) return nullptr;
  return live;
}

engine::AudioSource* AudioElement::GetSource() {
  engine::AudioSource* live = LiveSource();
  if (!live) {
    // A character's source that went with its character, or none yet: the
    // element sounds through its own, made once.
    engine::SceneObject* object = GetSourceObject();
    if (!object) {
      object = &engine::Engine::current().createObject(name);
      sourceObject = object;
    }
    live = object->getComponent<engine::AudioSource>();
    if (!live) {
      live = &object->addComponent<engine::AudioSource>();
      if (m_stopped) live->setEnabled(false);
    }
    source = live;
  }
  if (live->clip() != clip) live->setClip(clip);
  return live;
}

void AudioElement::SetSource(engine::AudioSource* value) { source = value; }

int AudioElement::GetFrameCount() const {
  if (!clip || clip->frequency() <= 0) return 0;
  // In whole samples, so that a length such as 1.1 s, which is a hair
  // above 11 frames in floating point, still counts as 11.
  const std::int64_t tenths = static_cast<std::int64_t>(clip->samples()) * 10;
  const std::int64_t frequency = clip->frequency();
  return static_cast<int>((tenths + frequency - 1) / frequency);
}

void AudioElement::SetVolume(float volume) { GetSource()->setVolume(volume); }

void AudioElement::SeekToRatio(float ratio) {
  engine::AudioSource* live = GetSource();
  const double length = clip ? clip->length() : 0.0;
  live->setTime(length * static_cast<double>(ratio));
}

void AudioElement::ScrubAt(float ratio) {
  engine::AudioSource* live = GetSource();
  if (!live->enabled()) return;
  const double length = clip ? clip->length() : 0.0;
  live->setTime(length * static_cast<double>(ratio));
  // A slice as long as the last frame, measured on the audio clock, which
  // the time scale does not stretch.
  const double now = engine::AudioSource::audioClock();
  live->playScheduled(now);
  live->setScheduledEndTime(now + engine::Time::unscaledDeltaTime());
}

void AudioElement::Play() {
  engine::AudioSource* live = GetSource();
  // The source's play starts a sounding clip over; this one goes on from
  // wherever its playback time stands.
  m_stopped = false;
  const bool sounding = live->isPlaying();
  const double at = live->time();
  live->setEnabled(true);
  live->play();
  if (sounding) live->setTime(at);
}

void AudioElement::Stop() {
  // Without a live source nothing sounds, and a stop must not make one: a
  // stop after an unload would leave it behind. The source made later
  // starts disabled, as a stopped one would stand.
  m_stopped = true;
  if (!LiveSource()) return;
  engine::AudioSource* live = GetSource();
  live->stop();
  live->setEnabled(false);
}

void AudioElement::Pause() {
  // Pausing plays nothing of this element: the clip is left as it is, so a
  // character's source that now speaks another element's line is held, not
  // cut off by a clip change.
  if (engine::AudioSource* live = LiveSource()) live->pause();
}

void AudioElement::Resume() {
  if (engine::AudioSource* live = LiveSource()) live->unpause();
}
