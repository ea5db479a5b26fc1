#pragma once
// Sound files held in memory to audio clips: WAV (PCM of 8, 16, 24 or 32
// bit integers or 32-bit floats, any channel count), MP3 through libmpg123
// and Ogg Vorbis through vorbisfile. Audio bytes may come from the network,
// so every input is untrusted and a bad one is a failed result with a
// reason, never a crash:
//  - a missing, cut-short or contradictory header fails;
//  - a body cut short keeps the whole sample frames that are there: a WAV
//    "data" chunk claiming more bytes than the file holds is clamped to the
//    bytes present (recorders that stream to disk leave that size
//    unwritten), and an MP3 or Ogg stream that stops early keeps the frames
//    decoded before the end;
//  - audio without a single sample frame fails;
//  - decoded audio is capped at kMaxSampleValues values (30 minutes of
//    48 kHz stereo, about 690 MB of floats); longer audio fails instead of
//    being cut. WAV checks the cap before allocating; MP3 and Ogg, whose
//    length a small file can inflate without bound, while decoding. At the
//    hand-over to the clip the samples are held twice for a moment;
//  - frequencies above kMaxFrequency fail.
// Samples are brought into -1..1 (a NaN float sample becomes 0).
// Safe on any thread: the only shared state is libmpg123's one-time
// initialisation, which is guarded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/AudioClip.h"

namespace engine {

enum class AudioType { Unknown, Wav, Mpeg, OggVorbis };

struct AudioDecodeResult {
  std::shared_ptr<AudioClip> clip;
  std::string error;
  bool ok() const { return clip != nullptr; }
};

class AudioDecoder {
 public:
  static constexpr std::size_t kMaxSampleValues = 30ull * 60 * 48000 * 2;
  static constexpr int kMaxFrequency = 768000;

  /// The type a load address names by its ending: "wav" Wav, "mp3" Mpeg, "ogg" OggVorbis, anything else Unknown (case as given, compare the end of the text).
  static AudioType typeFromAddress(std::string_view address);
  /// The type the bytes start like: "RIFF"/"WAVE" Wav, an ID3 tag or an MPEG audio frame header Mpeg, "OggS" OggVorbis, else Unknown.
  static AudioType sniff(std::span<const std::uint8_t> bytes);
  /// Decodes a whole file held in memory into a clip named `name`. Unknown: sniff the bytes (RIFF/WAVE, ID3 or an MPEG frame sync, "OggS") and decode what is recognised; otherwise fail.
  static AudioDecodeResult decode(std::span<const std::uint8_t> bytes, AudioType type, std::string name);
  /// The same with another cap on the decoded length in sample values (frames x channels); a cap above INT_MAX counts as INT_MAX.
  static AudioDecodeResult decode(std::span<const std::uint8_t> bytes, AudioType type, std::string name,
                                  std::size_t maxSampleValues);
};

}  // namespace engine
