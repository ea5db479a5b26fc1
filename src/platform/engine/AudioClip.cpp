/*
 * Creates silent clips and copies blocks of samples in and out of them; a block that does not fit
 * is refused before anything is copied.
 */
#include "platform/engine/AudioClip.h"

#include <algorithm>

namespace engine {

// Channels and frequency are raised to at least 1, and a negative length gives an empty clip.
std::shared_ptr<AudioClip> AudioClip::create(std::string name, int lengthSamples, int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->m_name = std::move(name);
  clip->m_channels = std::max(1, channels);
  clip->m_frequency = std::max(1, frequency);
  clip->m_data.assign(static_cast<std::size_t>(std::max(0, lengthSamples)) * static_cast<std::size_t>(clip->m_channels), 0.0f);
  return clip;
}

bool AudioClip::getData(std::vector<float>& out, int offset) const {
  if (offset < 0) return false;
  // Offsets count sample frames, not values: offset 10 of a stereo clip starts at value 20.
  std::size_t start = static_cast<std::size_t>(offset) * static_cast<std::size_t>(m_channels);
  if (start + out.size() > m_data.size()) return false;
  std::copy_n(m_data.begin() + static_cast<std::ptrdiff_t>(start), out.size(), out.begin());
  return true;
}

bool AudioClip::setData(const std::vector<float>& in, int offset) {
  if (offset < 0) return false;
  std::size_t start = static_cast<std::size_t>(offset) * static_cast<std::size_t>(m_channels);
  // Writing does not extend the clip; its size was settled by create().
  if (start + in.size() > m_data.size()) return false;
  std::copy(in.begin(), in.end(), m_data.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

}  // namespace engine
