#pragma once
// The readers behind AudioDecoder, one per file format: each turns the
// bytes of a whole file into interleaved samples, or fails with a reason
// that names its format. Only AudioDecoder uses them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

/// Interleaved samples (-1..1) with the channel count and frequency they were decoded at.
struct DecodedAudio {
  int channels = 0;
  int frequency = 0;
  std::vector<float> values;
};

/// A decoded sample brought into -1..1; NaN becomes silence.
inline float clampSample(float value) {
  if (!(value == value)) return 0.0f;
  return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

/// "" when audio of `channels` x `frequency` is accepted, else the reason (prefixed with `format`).
std::string checkShape(const char* format, long channels, long frequency);
/// The reason given for audio longer than `maxValues` sample values (prefixed with `format`).
std::string tooLongError(const char* format, std::size_t maxValues);

/// RIFF/WAVE with PCM integer or float samples; clamps a "data" chunk longer than the file.
bool readWav(std::span<const std::uint8_t> bytes, std::size_t maxValues, DecodedAudio& out, std::string& error);
/// MPEG audio (MP3) through libmpg123, fed from memory.
bool readMpeg(std::span<const std::uint8_t> bytes, std::size_t maxValues, DecodedAudio& out, std::string& error);
/// Ogg Vorbis through vorbisfile over a memory reader.
bool readVorbis(std::span<const std::uint8_t> bytes, std::size_t maxValues, DecodedAudio& out, std::string& error);

}  // namespace engine::audio
