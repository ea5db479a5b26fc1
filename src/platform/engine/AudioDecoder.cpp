/*
 * Turns the bytes of a sound file into an AudioClip. decode() settles the format, from the caller
 * or by sniffing, and hands the bytes and a length limit to the reader for it. It then cuts the
 * samples to whole frames and copies them into a new clip. Failures come back as text in the
 * result, with no clip. checkShape() and tooLongError() give the readers common limits and
 * wording.
 */
#include "platform/engine/AudioDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/engine/AudioReaders.h"

namespace engine {
namespace audio {

std::string checkShape(const char* format, long channels, long frequency) {
  if (channels <= 0) return std::string(format) + ": the audio has no channels";
  if (frequency <= 0 || frequency > AudioDecoder::kMaxFrequency)
    return std::string(format) + ": unsupported sample rate " + std::to_string(frequency) + " Hz";
  return {};
}

std::string tooLongError(const char* format, std::size_t maxValues) {
  return std::string(format) + ": the audio is too long (more than " + std::to_string(maxValues) + " samples)";
}

}  // namespace audio

namespace {

// The size is compared before memcmp, so short input is a mismatch and is not read past its end.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  const std::size_t length = std::strlen(text);
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

// A frame header that libmpg123 could take: sync bits, and no reserved
// version, layer, bitrate or sample rate, so random bytes beginning with
// 0xFF are rarely mistaken for MP3.
bool isMpegFrameHeader(std::span<const std::uint8_t> bytes) {
  // The sync is eleven set bits: the whole first byte and the top three of the second. The bytes
  // FF FB 90 give version 3, layer 1, bitrate 9 and rate 0, and pass.
  if (bytes.size() < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return false;
  const int version = (bytes[1] >> 3) & 3;
  const int layer = (bytes[1] >> 1) & 3;
  const int bitrate = bytes[2] >> 4;
  const int rate = (bytes[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace

AudioType AudioDecoder::typeFromAddress(std::string_view address) {
  if (address.ends_with("wav")) return AudioType::Wav;
  if (address.ends_with("mp3")) return AudioType::Mpeg;
  if (address.ends_with("ogg")) return AudioType::OggVorbis;
  return AudioType::Unknown;
}

AudioType AudioDecoder::sniff(std::span<const std::uint8_t> bytes) {
  // The four bytes between the two marks hold the RIFF size, which is not looked at.
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) return AudioType::Wav;
  if (startsWith(bytes, 0, "OggS")) return AudioType::OggVorbis;
  if (startsWith(bytes, 0, "ID3") || isMpegFrameHeader(bytes)) return AudioType::Mpeg;
  return AudioType::Unknown;
}

AudioDecodeResult AudioDecoder::decode(std::span<const std::uint8_t> bytes, AudioType type, std::string name) {
  return decode(bytes, type, std::move(name), kMaxSampleValues);
}

AudioDecodeResult AudioDecoder::decode(std::span<const std::uint8_t> bytes, AudioType type, std::string name,
                                       std::size_t maxSampleValues) {
  AudioDecodeResult result;
  if (bytes.empty()) {
    result.error = "no audio data";
    return result;
  }
  // A type named by the caller is not checked against the bytes; only Unknown leads to sniffing.
  if (type == AudioType::Unknown) type = sniff(bytes);
  // The clip counts its samples in int.
  const std::size_t maxValues = std::min<std::size_t>(maxSampleValues, INT_MAX);
  audio::DecodedAudio decoded;
  const char* format = "";
  bool ok = false;
  switch (type) {
    case AudioType::Wav:
      format = "WAV";
      ok = audio::readWav(bytes, maxValues, decoded, result.error);
      break;
    case AudioType::Mpeg:
      format = "MP3";
      ok = audio::readMpeg(bytes, maxValues, decoded, result.error);
      break;
    case AudioType::OggVorbis:
      format = "Ogg Vorbis";
      ok = audio::readVorbis(bytes, maxValues, decoded, result.error);
      break;
    case AudioType::Unknown:
      result.error = "unrecognised audio format";
      return result;
  }
  // The reader has already put its reason into result.error.
  if (!ok) return result;
  // Rounds down to whole frames: 7 stereo values make 3 frames, and the resize below drops the
  // seventh.
  const std::size_t frames = decoded.channels > 0 ? decoded.values.size() / static_cast<std::size_t>(decoded.channels) : 0;
  if (frames == 0) {
    result.error = std::string(format) + ": the file holds no audio";
    return result;
  }
  decoded.values.resize(frames * static_cast<std::size_t>(decoded.channels));
  auto clip = AudioClip::create(std::move(name), static_cast<int>(frames), decoded.channels, decoded.frequency);
  // Fits exactly, as the clip was created with the same frames and channels.
  clip->setData(decoded.values, 0);
  result.clip = std::move(clip);
  return result;
}

}  // namespace engine
