#pragma once
// HeaderType: the values of a 44-byte WAV header, in the order they are
// stored (all numbers little-endian in the file).

#include <array>
#include <cstdint>

struct HeaderType {
  static constexpr std::size_t kSize = 44;

  std::array<std::uint8_t, 4> riff{};    // "RIFF"
  std::uint32_t file_len = 0;            // file length - 8
  std::array<std::uint8_t, 4> wave{};    // "WAVE"
  std::array<std::uint8_t, 4> fmt{};     // "fmt "
  std::uint32_t NI1 = 0;                 // size of the "fmt " chunk: 16
  std::uint16_t format_type = 0;         // 1: PCM
  std::uint16_t Channels = 0;
  std::uint32_t frequency = 0;           // samples per second
  std::uint32_t trans_speed = 0;         // bytes per second
  std::uint16_t dataBlock = 0;           // bytes per sample frame
  std::uint16_t sample_bits = 0;
  std::array<std::uint8_t, 4> data{};    // "data"
  std::uint32_t wav_len = 0;             // bytes of samples

  /// The header of `dataBytes` bytes of 16-bit PCM with the given channels and frequency.
  static HeaderType pcm16(std::uint16_t channels, std::uint32_t frequency, std::uint32_t dataBytes);
  /// Writes the 44 header bytes at `out`.
  void writeTo(std::uint8_t* out) const;
  /// Reads the 44 header bytes at `in`.
  void readFrom(const std::uint8_t* in);
};
