/*
 * Supplies recording samples as mono floats from silence, a decoded audio file or a queue filled
 * by the caller. Each read() fills the whole span, with zeros where its source has nothing left.
 * The file source decodes and mixes down once in open(); begin() then sets the output rate and
 * rewinds, and successive reads move one shared position forward.
 */
#include "platform/engine/CaptureSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/engine/AudioDecoder.h"

namespace engine {
namespace {

// A capture file is a developer's recording of a few seconds; anything
// far larger is a wrong path, not a reading.
constexpr std::uintmax_t kMaxFileBytes = 256ull * 1024 * 1024;

}  // namespace

void SilenceCapture::read(std::span<float> out) { std::fill(out.begin(), out.end(), 0.0f); }

std::unique_ptr<WavFileCapture> WavFileCapture::open(const std::string& path, std::string& error) {
  // Opened at the end so that tellg() gives the size, which is checked before a buffer of that
  // size is allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
    error = "unusable size of " + path;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read " + path;
    return nullptr;
  }
  AudioDecodeResult decoded = AudioDecoder::decode(bytes, AudioType::Unknown, path);
  if (!decoded.ok()) {
    error = path + ": " + decoded.error;
    return nullptr;
  }
  const AudioClip& clip = *decoded.clip;
  auto capture = std::unique_ptr<WavFileCapture>(new WavFileCapture());
  capture->m_fileFrequency = clip.frequency();
  const int channels = clip.channels();
  const std::vector<float>& data = clip.data();
  capture->m_samples.resize(static_cast<std::size_t>(clip.samples()));
  for (std::size_t i = 0; i < capture->m_samples.size(); ++i) {
    // Channels are averaged, not summed, so the mix stays within their range: 0.5 and -0.1 give
    // 0.2.
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    capture->m_samples[i] = sum / static_cast<float>(channels);
  }
  return capture;
}

void WavFileCapture::begin(int frequency) {
  // At least 1, because read() divides by it.
  m_frequency = std::max(1, frequency);
  m_position = 0;
}

// A 22050 Hz file read at 44100 Hz steps by 0.5, so every second output is the midpoint of two
// neighbours.
void WavFileCapture::read(std::span<float> out) {
  // Linear interpolation between the file's samples at the recording's rate.
  const double step = static_cast<double>(m_fileFrequency) / m_frequency;
  const std::size_t count = m_samples.size();
  for (float& sample : out) {
    const double whole = std::floor(m_position);
    const auto i = static_cast<std::size_t>(whole);
    if (i >= count) {
      sample = 0;
    } else {
      const float a = m_samples[i];
      // The last sample has no successor and is held.
      const float b = i + 1 < count ? m_samples[i + 1] : a;
      sample = a + (b - a) * static_cast<float>(m_position - whole);
    }
    // The position stops once past the end, so it cannot grow through endless reads.
    if (i < count) m_position += step;
  }
}

double WavFileCapture::length() const { return static_cast<double>(m_samples.size()) / m_fileFrequency; }

void QueuedCapture::push(std::span<const float> samples) { m_queue.insert(m_queue.end(), samples.begin(), samples.end()); }

void QueuedCapture::read(std::span<float> out) {
  // With 3 samples queued and 5 wanted, 3 are copied and removed, and 2 zeros follow.
  const std::size_t n = std::min(out.size(), m_queue.size());
  std::copy_n(m_queue.begin(), n, out.begin());
  m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(n));
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
}

}  // namespace engine
