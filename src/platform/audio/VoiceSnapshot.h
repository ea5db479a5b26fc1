#pragma once
// What the scene sounds like at one instant, for the device's thread: the
// voices of every enabled audio source on an active object, with the clips
// shared (never the sources), and the audio clock at which it was taken.

#include <vector>

#include "platform/audio/Mixer.h"

namespace engine {
class Engine;
}

namespace audio {

struct VoiceSnapshot {
  std::vector<MixVoice> voices;
  double clock = 0;   // engine::AudioSource::audioClock() when taken
};

/// The voices of every enabled source of `engine`, in creation order (main thread).
VoiceSnapshot takeSnapshot(const engine::Engine& engine);

}  // namespace audio
