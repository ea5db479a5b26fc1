#include "platform/audio/VoiceSnapshot.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"

namespace audio {

VoiceSnapshot takeSnapshot(const engine::Engine& engine) {
  VoiceSnapshot snapshot;
  snapshot.clock = engine.clock().unscaledTime;   // the audio clock of this engine
  for (const engine::AudioSource* source : engine.findObjectsOfType<engine::AudioSource>()) {
    if (!source->isActiveAndEnabled()) continue;
    for (engine::AudioVoice& v : source->voices())
      // Only the source's own clip loops; one-shots never do.
      snapshot.voices.push_back(MixVoice{std::move(v.clip), v.time, v.volume, !v.oneShot && source->loop(), v.paused});
  }
  return snapshot;
}

}  // namespace audio
