/*
 * Mixes a snapshot of voices into one interleaved buffer. mixVoices clears the buffer, lets
 * addVoice add each audible voice on top, and clamps the sum at the end. No state is kept between
 * calls: a voice's place follows from its time plus the offset, so the caller has to advance
 * these.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace audio {
namespace {

/// The value a device channel takes from one sample frame of a clip.
float channelValue(const float* frame, int clipChannels, int channel, int deviceChannels) {
  if (clipChannels == 1) return frame[0];
  if (deviceChannels == 1) {
    float sum = 0;
    for (int c = 0; c < clipChannels; ++c) sum += frame[c];
    return sum / static_cast<float>(clipChannels);
  }
  // Channels the clip does not have (the rear of a surround device) stay silent.
  return channel < clipChannels ? frame[channel] : 0.0f;
}

void addVoice(const MixVoice& voice, double offset, const MixFormat& format, std::span<float> out) {
  const engine::AudioClip& clip = *voice.clip;
  const std::int64_t count = clip.samples();
  const int clipChannels = clip.channels();
  if (count <= 0 || clip.frequency() <= 0) return;
  const float* data = clip.data().data();
  const auto frames = static_cast<std::int64_t>(out.size()) / format.channels;
  const double step = static_cast<double>(clip.frequency()) / format.frequency;
  const auto length = static_cast<double>(count);

  // At 44100 Hz, time 1 and offset 0.5 give frame 66150. A negative result means a one-shot has
  // not begun.
  double position = (voice.time + offset) * clip.frequency();   // in clip frames
  if (voice.loop) {
    position = std::fmod(position, length);
    if (position < 0) position += length;
  }
  for (std::int64_t f = 0; f < frames; ++f, position += step) {
    // A step can be longer than a very short clip, so fmod is used rather than one subtraction.
    if (voice.loop && position >= length) position = std::fmod(position, length);
    if (position < 0) continue;                  // not begun yet
    if (position >= length) break;               // a one-shot's end: silence after it
    const auto i = static_cast<std::int64_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(i));
    // The last frame blends into the first when looping and into silence otherwise: position 9.5
    // of a ten-frame one-shot gives half of frame 9.
    const std::int64_t j = i + 1 < count ? i + 1 : (voice.loop ? 0 : -1);
    const float* a = data + i * clipChannels;
    const float* b = j >= 0 ? data + j * clipChannels : nullptr;
    float* target = out.data() + f * format.channels;
    for (int c = 0; c < format.channels; ++c) {
      const float va = channelValue(a, clipChannels, c, format.channels);
      const float vb = b ? channelValue(b, clipChannels, c, format.channels) : 0.0f;
      target[c] += voice.volume * (va + (vb - va) * frac);
    }
  }
}

}  // namespace

void mixVoices(std::span<const MixVoice> voices, double offset, const MixFormat& format, std::span<float> out) {
  // Comes before the format check, so an unusable format still yields silence instead of old data.
  std::fill(out.begin(), out.end(), 0.0f);
  if (format.channels <= 0 || format.frequency <= 0) return;
  for (const MixVoice& voice : voices)
    if (voice.clip && !voice.paused && voice.volume > 0) addVoice(voice, offset, format, out);
  // Clamped only after all voices are in: 0.8, 0.7 and -0.6 give 0.9, while clamping after each
  // voice would give 0.4.
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace audio
