#pragma once
// PCM2WAVService: puts the WAV header of 16,000 Hz, one channel, 16-bit
// speech in front of raw synthesised PCM, so that it loads as a WAV file.

#include <cstdint>
#include <span>
#include <vector>

#include "framework/singleton/Singletion.h"
#include "speech/HeaderType.h"

class PCM2WAVService : public Singletion<PCM2WAVService> {
 public:
  PCM2WAVService();

  /// The bytes as the samples of a WAV file (any bytes are taken as samples); also kept as databuff.
  std::vector<std::uint8_t> Pcm2WAV(std::span<const std::uint8_t> bytes);
  /// Reads a 44-byte header into wavHander; false without reading when the bytes are fewer or do not start with "RIFF".
  bool fixedData(std::span<const std::uint8_t> pbuff);

  HeaderType wavHander;
  std::vector<std::uint8_t> databuff;
};
