#pragma once
// Sums what the audio sources play into one buffer for a sound device.
// Each voice's clip is resampled to the device's rate (linear
// interpolation), a mono clip goes to every channel, a device with one
// channel gets the clip's channels averaged, and the sum is clamped to
// -1..1. Pure: no device and no engine, so it runs on the device's thread
// and in tests alike.

#include <memory>
#include <span>

#include "platform/engine/AudioClip.h"

namespace audio {

/// One sound to mix, as a source plays it at the moment of a snapshot.
struct MixVoice {
  std::shared_ptr<const engine::AudioClip> clip;
  double time = 0;       // seconds into the clip
  float volume = 1;
  bool loop = false;     // wraps at the clip's end; otherwise silence after it
  bool paused = false;   // held: adds nothing
};

/// What the device plays: sample frames per second and interleaved channels.
struct MixFormat {
  int frequency = 48000;
  int channels = 2;
};

/// Overwrites `out` (interleaved, whole frames) with the voices as they
/// sound `offset` seconds after their times (before its start a voice is silent).
void mixVoices(std::span<const MixVoice> voices, double offset, const MixFormat& format, std::span<float> out);

}  // namespace audio
