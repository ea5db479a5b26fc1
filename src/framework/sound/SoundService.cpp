/*
 * Plays single clips through a source made on demand, and separately measures the microphone
 * level. Playback goes through Source(), which replaces a source that is gone. For the meter,
 * onUpdate counts frames and passes GetVolume's result to SoundVolume; without a recording that
 * result is 0.
 */
#include "framework/sound/SoundService.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"

namespace {
constexpr int kMeterSamples = 128;
constexpr int kReportAfterFrames = 20;
}  // namespace

void SoundService::onAwake() { sceneObject().setName("SoundService"); }

engine::AudioSource& SoundService::Source() {
  if (!m_audioSource) m_audioSource = &sceneObject().addComponent<engine::AudioSource>();
  return *m_audioSource.get();
}

void SoundService::play(std::shared_ptr<engine::AudioClip> clip) {
  engine::AudioSource& source = Source();
  source.setClip(std::move(clip));
  source.play();
}

void SoundService::stop() { Source().stop(); }

void SoundService::distory() {
  if (engine::AudioSource* source = m_audioSource.get()) engine::destroy(*source);
  // Forgetting the reference at once makes the next Source() call add a new source.
  m_audioSource.reset();
}

void SoundService::StartGetVolume() {
  // The recording doubles as the running flag: if start yields none, a later call tries again.
  if (mMicrophoneRecode) return;
  std::vector<std::string> devices = engine::Microphone::devices();
  if (devices.empty()) return;
  mDeviceName = devices.front();
  mMicrophoneRecode = engine::Microphone::start(mDeviceName, true, lengthSec, frequency);
}

void SoundService::StopGetVolume() {
  if (!mMicrophoneRecode) return;
  engine::Microphone::end(mDeviceName);
  mMicrophoneRecode.reset();
}

float SoundService::GetVolume() {
  if (!mMicrophoneRecode) return 0;
  // The block starts 127 samples before the position: position 127 gives offset 0, while 126 gives
  // -1 and reads as 0.
  int offset = engine::Microphone::getPosition(mDeviceName) - (kMeterSamples - 1);
  if (offset < 0) return 0;
  std::vector<float> samples(kMeterSamples);
  if (!mMicrophoneRecode->getData(samples, offset)) return 0;
  // The peak of the signed values, from 0: a block of only negative samples reads as silence.
  float peak = 0;
  for (float s : samples) peak = std::max(peak, s);
  return peak;
}

void SoundService::onUpdate() {
  ++count;
  // Frames count without a listener too, so one set after a long wait is told on the next update.
  if (count > kReportAfterFrames && SoundVolume) {
    SoundVolume(GetVolume());
    count = 0;
  }
}
