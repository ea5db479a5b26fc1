/*
 * Passes samples between two threads through two vectors. The lock guards only m_incoming, so push
 * waits at most for a short append, while read resamples from m_taken without holding it.
 * m_position keeps its fraction between reads, so consecutive reads join without a jump.
 */
#include "platform/audio/CaptureBuffer.h"

#include <algorithm>
#include <cmath>

namespace audio {

CaptureBuffer::CaptureBuffer(int deviceFrequency)
    : m_deviceFrequency(std::max(1, deviceFrequency)), m_frequency(m_deviceFrequency) {}

void CaptureBuffer::keepLatest(std::vector<float>& samples) const {
  // At 48000 Hz this is 24000 samples.
  const auto limit = static_cast<std::size_t>(kMaxBacklog * m_deviceFrequency);
  if (samples.size() > limit) samples.erase(samples.begin(), samples.end() - static_cast<std::ptrdiff_t>(limit));
}

void CaptureBuffer::push(std::span<const float> samples) {
  std::lock_guard lock(m_mutex);
  m_incoming.insert(m_incoming.end(), samples.begin(), samples.end());
  keepLatest(m_incoming);
}

void CaptureBuffer::begin(int frequency) {
  {
    std::lock_guard lock(m_mutex);
    m_incoming.clear();
  }
  m_taken.clear();
  m_position = 0;
  m_frequency = std::max(1, frequency);
}

void CaptureBuffer::read(std::span<float> out) {
  {
    std::lock_guard lock(m_mutex);
    m_taken.insert(m_taken.end(), m_incoming.begin(), m_incoming.end());
    m_incoming.clear();
  }
  // Two parts within the limit can exceed it together. Trimming removes the front that m_position
  // pointed into, so reading restarts at the oldest sample kept.
  if (m_taken.size() > static_cast<std::size_t>(kMaxBacklog * m_deviceFrequency)) {
    keepLatest(m_taken);
    m_position = 0;
  }
  // From 48000 Hz to 16000 Hz the step is 3 device samples.
  const double step = static_cast<double>(m_deviceFrequency) / m_frequency;
  const std::size_t count = m_taken.size();
  for (float& sample : out) {
    const double whole = std::floor(m_position);
    const auto i = static_cast<std::size_t>(whole);
    const auto frac = static_cast<float>(m_position - whole);
    // Not delivered yet: silence now, and the sample stays for the next read.
    if (i >= count || (frac > 0 && i + 1 >= count)) {
      sample = 0;
      continue;
    }
    const float a = m_taken[i];
    sample = frac > 0 ? a + (m_taken[i + 1] - a) * frac : a;
    m_position += step;
  }
  // A step can pass the end: with 10 samples and step 3 the position stops at 12, 10 are erased,
  // and the remaining 2 skips into the next delivery.
  const auto used = std::min(static_cast<std::size_t>(std::floor(m_position)), m_taken.size());
  m_taken.erase(m_taken.begin(), m_taken.begin() + static_cast<std::ptrdiff_t>(used));
  m_position -= static_cast<double>(used);
}

std::size_t CaptureBuffer::backlog() const {
  std::lock_guard lock(m_mutex);
  return m_incoming.size() + m_taken.size();
}

}  // namespace audio

