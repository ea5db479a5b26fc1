#pragma once
// A 16 kHz 16-bit mono square wave written as a WAV file: what the tests
// feed the microphone. The development backend's loudness rule scores an
// amplitude of 6000 about 90 (a pass) and 200 about 31 (a fail).

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

/// Writes `samples` samples (16000 a second) of a square wave of `amplitude`, period 40 samples, to `path`.
inline void WriteSquareWav(const std::string& path, int samples, int amplitude) {
  std::vector<std::uint8_t> out;
  auto le = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  text("RIFF");
  le(36 + samples * 2, 4);
  text("WAVE");
  text("fmt ");
  le(16, 4);
  le(1, 2);       // PCM
  le(1, 2);       // mono
  le(16000, 4);   // sample rate
  le(32000, 4);   // bytes a second
  le(2, 2);       // block size
  le(16, 2);      // bits a sample
  text("data");
  le(samples * 2, 4);
  for (int i = 0; i < samples; ++i) le(static_cast<std::uint16_t>(i % 40 < 20 ? amplitude : -amplitude), 2);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}
