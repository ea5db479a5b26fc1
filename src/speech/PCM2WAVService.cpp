/*
 * Writes a header and then the samples into one buffer; each conversion, like each accepted header
 * read, replaces the contents of the same wavHander.
 */
#include "speech/PCM2WAVService.h"

#include <cstring>
#include <limits>
#include <stdexcept>

PCM2WAVService::PCM2WAVService() = default;

std::vector<std::uint8_t> PCM2WAVService::Pcm2WAV(std::span<const std::uint8_t> bytes) {
  // The RIFF size field has 32 bits and counts the samples plus 36 header bytes, so a longer input
  // would wrap it.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - 36) throw std::length_error("PCM too long for a WAV file");
  wavHander = HeaderType::pcm16(1, 16000, static_cast<std::uint32_t>(bytes.size()));
  std::vector<std::uint8_t> out(HeaderType::kSize + bytes.size());
  wavHander.writeTo(out.data());
  if (!bytes.empty()) std::memcpy(out.data() + HeaderType::kSize, bytes.data(), bytes.size());
  databuff = out;
  return out;
}

bool PCM2WAVService::fixedData(std::span<const std::uint8_t> pbuff) {
  if (pbuff.size() < HeaderType::kSize || std::memcmp(pbuff.data(), "RIFF", 4) != 0) return false;
  wavHander.readFrom(pbuff.data());
  return true;
}
