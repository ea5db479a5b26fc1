#pragma once
// WavUtility: WAV (RIFF) bytes to audio clips and clips to 16-bit WAV
// bytes. WAV bytes may come from the network: every read is checked
// against the length, and bytes that are not a readable WAV file make the
// conversion throw std::runtime_error; no clip is made then. The header is
// read by its chunks (the walk the engine's WAV reader uses too), so other
// chunks may come before, between or after "fmt " and "data"; the format
// code is checked: PCM integers are scaled by this class's own table,
// 32-bit IEEE floats taken as they are, and any other format refused.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

class WavUtility {
 public:
  /// The clip of WAV bytes: PCM of 8, 16, 24 or 32 bits or 32-bit float ("{bits} bit depth is not supported."
  /// otherwise); offsetSamples is not used.
  static std::shared_ptr<engine::AudioClip> ToAudioClip(std::span<const std::uint8_t> fileBytes, int offsetSamples = 0,
                                                        const std::string& name = "wav");
  /// The clip of a WAV file in the persistent data or assets folder, named "wav"; a warning and none for any other path.
  static std::shared_ptr<engine::AudioClip> ToAudioClip(const std::string& filePath);
  /// The clip as a 16-bit WAV file.
  static std::vector<std::uint8_t> FromAudioClip(const engine::AudioClip& audioClip);
  /// The same; with saveAsFile also written to filepath = "{data folder}/{dirname}/{UTC yyMMdd-HHmmss-fff}.wav", else "".
  static std::vector<std::uint8_t> FromAudioClip(const engine::AudioClip& audioClip, std::string& filepath,
                                                 bool saveAsFile = true, const std::string& dirname = "recordings");
  /// The name of a WAV format code; the empty text (and a warning) for an unknown one.
  static std::string FormatCode(std::uint16_t code);
};
