#pragma once
// The chunk layout of RIFF/WAVE bytes, found the same way for every reader
// of WAV files (the engine's decoder, the speech code's WavUtility); each
// reader then judges what it found by its own rules and in its own words.
// The chunks are walked by their sizes from the end of the RIFF header to
// the end of the bytes (the RIFF size itself is often wrong and is not
// trusted), honouring the pad byte after an odd-sized chunk. The first
// "fmt " and the first "data" chunk count, in either order; other chunks,
// also those after "data", are skipped. All numbers are little-endian.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace engine::audio {

inline std::uint16_t wavU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t wavU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}

/// What the walk found: both chunks, or why not.
enum class WavWalk { Found, NotRiffWave, FormatCutShort, NoFormat, NoData };

struct WavChunks {
  std::span<const std::uint8_t> format;   // body of the first "fmt " chunk, whole
  std::span<const std::uint8_t> data;     // body of the first "data" chunk, cut at the end of the bytes
  std::uint64_t dataSize = 0;             // the size the "data" chunk declares (may run past the end)
};

/// The reason of a walk that did not find both chunks, in words ("" for Found).
inline const char* wavWalkReason(WavWalk result) {
  switch (result) {
    case WavWalk::Found: return "";
    case WavWalk::NotRiffWave: return "not a RIFF/WAVE file";
    case WavWalk::FormatCutShort: return "the format chunk is cut short";
    case WavWalk::NoFormat: return "no format chunk";
    case WavWalk::NoData: return "no data chunk";
  }
  return "";
}

/// Finds the "fmt " and "data" chunks of `bytes`; `out` holds them when the result is Found. A format chunk that
/// runs past the end ends the walk; a data chunk that does is kept, cut at the end.
inline WavWalk walkWavChunks(std::span<const std::uint8_t> bytes, WavChunks& out) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return WavWalk::NotRiffWave;
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size() && !(haveFormat && haveData)) {
    const std::uint8_t* header = bytes.data() + at;
    const std::uint64_t size = wavU32(header + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      out.data = bytes.subspan(body, size < available ? static_cast<std::size_t>(size) : available);
      out.dataSize = size;
      haveData = true;
    } else if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      if (size > available) return WavWalk::FormatCutShort;
      out.format = bytes.subspan(body, static_cast<std::size_t>(size));
      haveFormat = true;
    }
    const std::uint64_t next = body + size + (size & 1);
    if (next > bytes.size()) break;
    at = static_cast<std::size_t>(next);
  }
  if (!haveFormat) return WavWalk::NoFormat;
  if (!haveData) return WavWalk::NoData;
  return WavWalk::Found;
}

/// The common fields of a "fmt " chunk body of at least 16 bytes (the caller checks the length).
struct WavFormatFields {
  std::uint16_t code = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

inline WavFormatFields readWavFormatFields(std::span<const std::uint8_t> body) {
  WavFormatFields f;
  f.code = wavU16(&body[0]);
  f.channels = wavU16(&body[2]);
  f.rate = wavU32(&body[4]);
  f.blockAlign = wavU16(&body[12]);
  f.bits = wavU16(&body[14]);
  return f;
}

/// WAV format codes that the readers take.
inline constexpr std::uint16_t kWavPcm = 1;
inline constexpr std::uint16_t kWavFloat = 3;
inline constexpr std::uint16_t kWavExtensible = 0xFFFE;

}  // namespace engine::audio
