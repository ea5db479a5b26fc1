// A sound file from outside (a package's audio, a speech reply, a recorded
// answer) decoded the way the clip loader decodes it: sniffed, and as each
// format the caller may name. Every input is also read by the WAV reader
// alone, which takes any RIFF bytes. The cap on decoded values is kept
// small so that a short input cannot spend the run inflating audio.
//
// Promises checked: a failure has a reason and no clip; a clip has at least
// one sample frame, an accepted shape, no more values than the cap and
// every sample within -1..1.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/engine/AudioDecoder.h"
#include "platform/engine/AudioReaders.h"

namespace {

constexpr std::size_t kCap = 1 << 20;

void checkSamples(const std::vector<float>& values, const char* what) {
  for (float v : values) fuzz::require(v >= -1.0f && v <= 1.0f, std::string(what) + ": samples within -1..1");
}

void checkDecode(std::span<const std::uint8_t> bytes, engine::AudioType type) {
  engine::AudioDecodeResult result = engine::AudioDecoder::decode(bytes, type, "fuzz", kCap);
  if (!result.ok()) {
    fuzz::require(!result.error.empty(), "a refused sound gives a reason");
    return;
  }
  const engine::AudioClip& clip = *result.clip;
  fuzz::require(clip.channels() > 0 && clip.samples() > 0, "a decoded sound has a sample frame");
  fuzz::require(clip.frequency() > 0 && clip.frequency() <= engine::AudioDecoder::kMaxFrequency,
                "a decoded sound has an accepted frequency");
  fuzz::require(static_cast<std::size_t>(clip.samples()) * clip.channels() <= kCap, "decoded values within the cap");
  std::vector<float> values(static_cast<std::size_t>(clip.samples()) * clip.channels());
  fuzz::require(clip.getData(values, 0), "the whole clip reads back");
  checkSamples(values, "decode");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  std::span<const std::uint8_t> bytes(data, size);
  for (engine::AudioType type : {engine::AudioType::Unknown, engine::AudioType::Wav, engine::AudioType::Mpeg,
                                 engine::AudioType::OggVorbis})
    checkDecode(bytes, type);

  engine::audio::DecodedAudio wav;
  std::string error;
  if (engine::audio::readWav(bytes, kCap, wav, error)) {
    // No frame at all is the decoder's to refuse ("audio without a single sample frame").
    fuzz::require(wav.channels > 0 && wav.values.size() % wav.channels == 0,
                  "the WAV reader keeps whole sample frames");
    fuzz::require(wav.values.size() <= kCap, "the WAV reader keeps the cap");
    checkSamples(wav.values, "WAV");
  } else {
    fuzz::require(!error.empty(), "a refused WAV gives a reason");
  }
  return 0;
}
