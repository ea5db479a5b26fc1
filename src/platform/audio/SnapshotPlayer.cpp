/*
 * Keeps one snapshot and a running count of seconds played since its clock: rendering mixes at
 * that count and then advances it, and adopting swaps the snapshot and carries the count over.
 */
#include "platform/audio/SnapshotPlayer.h"

#include <algorithm>
#include <cmath>

namespace audio {

std::unique_ptr<VoiceSnapshot> SnapshotPlayer::adopt(std::unique_ptr<VoiceSnapshot> next) {
  if (!next) return nullptr;
  double elapsed = 0;
  if (m_current) {
    // Where the device stands on the audio clock, seen from the new snapshot.
    const double drift = m_current->clock + m_elapsed - next->clock;
    // Old clock 10.00 with 0.05 s played against a new clock of 10.03 gives a drift of 0.02, kept
    // as the start; a drift of 0.5 starts at 0.
    if (std::abs(drift) <= kMaxDrift) elapsed = drift;
  }
  m_elapsed = elapsed;
  std::swap(m_current, next);
  return next;
}

void SnapshotPlayer::render(std::span<float> out) {
  if (!m_current) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  mixVoices(m_current->voices, m_elapsed, m_format, out);
  const auto frames = static_cast<double>(out.size() / static_cast<std::size_t>(std::max(1, m_format.channels)));
  m_elapsed += frames / m_format.frequency;
}

}  // namespace audio
