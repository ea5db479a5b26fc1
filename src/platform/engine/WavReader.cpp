// RIFF/WAVE files: the chunks are walked by their sizes from the end of
// the RIFF header to the end of the bytes (the RIFF size itself is often
// wrong and is not trusted), honouring the pad byte after an odd-sized
// chunk. The first "fmt " and the first "data" chunk count, in either
// order; other chunks, also those after "data", are skipped.

#include <cstring>

#include "platform/engine/AudioReaders.h"

namespace engine::audio {
namespace {

constexpr const char* kFormat = "WAV";
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The sub-format GUID of WAVE_FORMAT_EXTENSIBLE after its leading format code.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}

struct WavFormat {
  std::uint16_t code = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

bool fail(std::string& error, const std::string& reason) {
  error = std::string(kFormat) + ": " + reason;
  return false;
}

bool readFormat(std::span<const std::uint8_t> body, WavFormat& format, std::string& error) {
  if (body.size() < 16) return fail(error, "the format chunk is too short");
  format.code = u16(&body[0]);
  format.channels = u16(&body[2]);
  format.rate = u32(&body[4]);
  format.blockAlign = u16(&body[12]);
  format.bits = u16(&body[14]);
  if (format.code == kExtensible) {
    if (body.size() < 40) return fail(error, "the extensible format chunk is too short");
    if (std::memcmp(&body[26], kGuidTail, sizeof kGuidTail) != 0) return fail(error, "unknown extensible sub-format");
    format.code = u16(&body[24]);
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
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(u16(p)) / 32768.0f;
    case 24: {
      std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                                     static_cast<std::uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(value / 8388608.0);
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(u32(p)) / 2147483648.0);
  }
}

}  // namespace

bool readWav(std::span<const std::uint8_t> bytes, std::size_t maxValues, DecodedAudio& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail(error, "not a RIFF/WAVE file");
  std::span<const std::uint8_t> formatBody, data;
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size() && !(haveFormat && haveData)) {
    const std::uint8_t* header = bytes.data() + at;
    const std::uint64_t size = u32(header + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      data = bytes.subspan(body, size < available ? static_cast<std::size_t>(size) : available);
      haveData = true;
    } else if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      if (size > available) return fail(error, "the format chunk is cut short");
      formatBody = bytes.subspan(body, static_cast<std::size_t>(size));
      haveFormat = true;
    }
    const std::uint64_t next = body + size + (size & 1);
    if (next > bytes.size()) break;
    at = static_cast<std::size_t>(next);
  }
  if (!haveFormat) return fail(error, "no format chunk");
  if (!haveData) return fail(error, "no data chunk");
  WavFormat format;
  if (!readFormat(formatBody, format, error)) return false;

  const std::size_t frames = data.size() / format.blockAlign;   // a partial last frame is dropped
  if (frames > maxValues / format.channels) {
    error = tooLongError(kFormat, maxValues);
    return false;
  }
  const std::size_t sampleBytes = format.bits / 8;
  out.channels = format.channels;
  out.frequency = static_cast<int>(format.rate);
  out.values.resize(frames * format.channels);
  const std::uint8_t* p = data.data();
  for (float& value : out.values) {
    value = sampleAt(p, format);
    p += sampleBytes;
  }
  return true;
}

}  // namespace engine::audio
