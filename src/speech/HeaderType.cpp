/*
 * Builds, writes and reads a WAV header field by field at fixed offsets. Numbers are split and
 * joined with shifts, so neither the processor's byte order nor padding inside the struct reaches
 * the file. writeTo and readFrom mirror each other: an offset changed in one must change in the
 * other.
 */
#include "speech/HeaderType.h"

#include <algorithm>
#include <cstring>

namespace {

void put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t get32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) | (std::uint32_t(at[3]) << 24);
}

// Copies exactly four characters and no terminator, so `text` needs at least four; hence the blank
// that ends "fmt ".
void mark(std::array<std::uint8_t, 4>& field, const char* text) { std::memcpy(field.data(), text, 4); }

}  // namespace

HeaderType HeaderType::pcm16(std::uint16_t channels, std::uint32_t frequency, std::uint32_t dataBytes) {
  HeaderType h;
  mark(h.riff, "RIFF");
  // The 44 header bytes less the 8 of riff and file_len: 32000 bytes of samples give 32036.
  h.file_len = dataBytes + 36;
  mark(h.wave, "WAVE");
  mark(h.fmt, "fmt ");
  h.NI1 = 16;
  h.format_type = 1;
  h.Channels = channels;
  h.frequency = frequency;
  // Two bytes per sample: one channel at 16000 gives 32000 bytes per second and a dataBlock of 2.
  h.trans_speed = frequency * channels * 2u;
  h.dataBlock = static_cast<std::uint16_t>(channels * 2u);
  h.sample_bits = 16;
  mark(h.data, "data");
  h.wav_len = dataBytes;
  return h;
}

void HeaderType::writeTo(std::uint8_t* out) const {
  std::copy(riff.begin(), riff.end(), out);
  put32(out + 4, file_len);
  std::copy(wave.begin(), wave.end(), out + 8);
  std::copy(fmt.begin(), fmt.end(), out + 12);
  put32(out + 16, NI1);
  put16(out + 20, format_type);
  put16(out + 22, Channels);
  put32(out + 24, frequency);
  put32(out + 28, trans_speed);
  put16(out + 32, dataBlock);
  put16(out + 34, sample_bits);
  std::copy(data.begin(), data.end(), out + 36);
  put32(out + 40, wav_len);
}

// Takes the values as they stand, without comparing marks or sizes; `in` must hold 44 readable
// bytes.
void HeaderType::readFrom(const std::uint8_t* in) {
  std::copy_n(in, 4, riff.begin());
  file_len = get32(in + 4);
  std::copy_n(in + 8, 4, wave.begin());
  std::copy_n(in + 12, 4, fmt.begin());
  NI1 = get32(in + 16);
  format_type = get16(in + 20);
  Channels = get16(in + 22);
  frequency = get32(in + 24);
  trans_speed = get32(in + 28);
  dataBlock = get16(in + 32);
  sample_bits = get16(in + 34);
  std::copy_n(in + 36, 4, data.begin());
  wav_len = get32(in + 40);
}
