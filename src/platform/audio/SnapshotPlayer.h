#pragma once
// Plays the latest snapshot on the device's thread. Between snapshots each
// voice goes on by the time the device has played since, so sound runs on
// smoothly while the main thread draws its frame. A new snapshot is taken
// up where the device's own count of time stands, as long as that stays
// near the snapshot's clock; beyond kMaxDrift (a long stall, a clock that
// jumped) it starts again at the snapshot's times.

#include <memory>
#include <span>

#include "platform/audio/Mixer.h"
#include "platform/audio/VoiceSnapshot.h"

namespace audio {

class SnapshotPlayer {
 public:
  static constexpr double kMaxDrift = 0.1;   // seconds

  explicit SnapshotPlayer(MixFormat format) : m_format(format) {}

  /// Plays `next` from now on; returns the snapshot it replaces, for the main thread to free.
  std::unique_ptr<VoiceSnapshot> adopt(std::unique_ptr<VoiceSnapshot> next);
  void render(std::span<float> out);         // mixes the next out.size() / channels frames (silence without a snapshot)
  double elapsed() const { return m_elapsed; }   // seconds since the current snapshot's clock, as the device counts
  const MixFormat& format() const { return m_format; }

 private:
  MixFormat m_format;
  std::unique_ptr<VoiceSnapshot> m_current;
  double m_elapsed = 0;
};

}  // namespace audio
