// RIFF/WAVE files for the decoder: the chunks are found by the shared walk
// of WavLayout.h; a "data" chunk longer than the file is read as far as the
// file goes. PCM integer (8 to 32 bits) and 32-bit float samples are taken,
// also inside WAVE_FORMAT_EXTENSIBLE; integer samples are scaled by their
// full range (v / 2^(bits-1)).

#include <cstring>

#include "platform/engine/AudioReaders.h"
#include "platform/engine/WavLayout.h"

namespace engine::audio {
namespace {

constexpr const char* kFormat = "WAV";
constexpr std::uint16_t kPcm = kWavPcm;
constexpr std::uint16_t kFloat = kWavFloat;
constexpr std::uint16_t kExtensible = kWavExtensible;
// The sub-format GUID of WAVE_FORMAT_EXTENSIBLE after its leading format code.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

using WavFormat = WavFormatFields;

bool fail(std::string& error, const std::string& reason) {
  error = std::string(kFormat) + ": " + reason;
  return false;
}

// Settles format.code before judging it, so an extensible file passes the same checks on sample
// size, shape and block size as a plain one. readWav relies on a true result: it divides by the
// block size and steps through the data by bits / 8.
bool readFormat(std::span<const std::uint8_t> body, WavFormat& format, std::string& error) {
  if (body.size() < 16) return fail(error, "the format chunk is too short");
  format = readWavFormatFields(body);
  if (format.code == kExtensible) {
    // The inner format code sits at bytes 24 and 25 and the 14 bytes of kGuidTail at 26 to 39, so
    // the reads below need 40.
    if (body.size() < 40) return fail(error, "the extensible format chunk is too short");
    if (std::memcmp(&body[26], kGuidTail, sizeof kGuidTail) != 0) return fail(error, "unknown extensible sub-format");
    format.code = wavU16(&body[24]);
  }
  if (format.code == kPcm) {
    if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32)
      return fail(error, "unsupported PCM sample size of " + std::to_string(format.bits) + " bits");
  } else if (format.code == kFloat) {
    if (format.bits != 32) return fail(error, "unsupported float sample size of " + std::to_string(format.bits) + " bits");
  } else {
    return fail(error, "unsupported sample format code " + std::to_string(format.code));
  }
  std::string shape = checkShape(kFormat, format.channels, static_cast<long>(format.rate));
  if (!shape.empty()) {
    error = shape;
    return false;
  }
  // Stereo with 16 bits must declare 2 * (16 / 8) = 4 bytes. Agreement means that a frame is
  // exactly its samples with no padding, which the sample walk in readWav needs.
  if (format.blockAlign != format.channels * (format.bits / 8))
    return fail(error, "the block size " + std::to_string(format.blockAlign) + " does not match " +
                           std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits");
  return true;
}

float sampleAt(const std::uint8_t* p, const WavFormat& format) {
  if (format.code == kFloat) {
    float value;
    std::memcpy(&value, p, sizeof value);   // little-endian host
    return clampSample(value);
  }
  switch (format.bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // 0.9921875.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(wavU16(p)) / 32768.0f;
    case 24: {
      // The three bytes go to the top of the word so that the shift back by 8 carries the sign
      // down: FF FF FF becomes 0xFFFFFF00, then -1.
      std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                                     static_cast<std::uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(value / 8388608.0);
    }
    default:
      // Divided in double, which holds a 32-bit integer exactly, so rounding happens once, on the
      // way to float.
      return static_cast<float>(static_cast<std::int32_t>(wavU32(p)) / 2147483648.0);
  }
}

}  // namespace

bool readWav(std::span<const std::uint8_t> bytes, std::size_t maxValues, DecodedAudio& out, std::string& error) {
  WavChunks chunks;
  const WavWalk walk = walkWavChunks(bytes, chunks);
  if (walk != WavWalk::Found) return fail(error, wavWalkReason(walk));
  const std::span<const std::uint8_t> formatBody = chunks.format, data = chunks.data;
  WavFormat format;
  if (!readFormat(formatBody, format, error)) return false;

  const std::size_t frames = data.size() / format.blockAlign;   // a partial last frame is dropped
  // Dividing the limit avoids a product that could overflow: with room for 9 values, stereo may
  // have 4 frames. The test comes before the resize, so an overlong file allocates no samples.
  if (frames > maxValues / format.channels) {
    error = tooLongError(kFormat, maxValues);
    return false;
  }
  const std::size_t sampleBytes = format.bits / 8;
  out.channels = format.channels;
  out.frequency = static_cast<int>(format.rate);
  out.values.resize(frames * format.channels);
  const std::uint8_t* p = data.data();
  // p stays inside data: frames * channels samples of sampleBytes each come to frames *
  // blockAlign, at most data.size().
  for (float& value : out.values) {
    value = sampleAt(p, format);
    p += sampleBytes;
  }
  return true;
}

}  // namespace engine::audio
