/*
 * Computes a sine wave as 16-bit samples, then encodes the whole buffer with LAME; a failed setup,
 * encode or flush gives an empty string.
 */
#include "ToneMp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace devserver {

std::string toneMp3(double seconds, double frequency) {
  constexpr int kRate = 16000;
  const int count = std::max(1, static_cast<int>(seconds * kRate));
  std::vector<short> pcm(static_cast<std::size_t>(count));
  const int fade = std::min(count / 4, kRate / 50);   // 20 ms, so the tone starts and ends without a click
  for (int i = 0; i < count; ++i) {
    double gain = 0.5;
    // For 0.5 s, count is 8000 and fade 320: gain climbs from 0 to 0.5 at sample 320 and is back
    // to 0 at sample 7999. Below four samples fade is 0 and must not divide.
    if (fade > 0) gain *= std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
    pcm[std::size_t(i)] = static_cast<short>(gain * 32767 * std::sin(2 * std::numbers::pi * frequency * i / kRate));
  }

  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
  if (!lame) return "";
  lame_set_in_samplerate(lame.get(), kRate);
  lame_set_out_samplerate(lame.get(), kRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), 32);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) return "";

  // LAME's worst-case size: 8000 samples reserve 17200 bytes.
  std::vector<unsigned char> mp3(std::size_t(count) * 5 / 4 + 7200);
  const int written = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), count, mp3.data(), int(mp3.size()));
  if (written < 0) return "";
  // LAME holds back samples internally, so the tone's end comes out only here, appended after the
  // bytes already written.
  const int flushed = lame_encode_flush(lame.get(), mp3.data() + written, int(mp3.size()) - written);
  if (flushed < 0) return "";
  return std::string(reinterpret_cast<const char*>(mp3.data()), std::size_t(written + flushed));
}

}  // namespace devserver
