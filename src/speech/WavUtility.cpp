#include "speech/WavUtility.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "framework/utils/PathCheck.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/DateFormat.h"
#include "platform/engine/WavLayout.h"
#include "platform/engine/WallClock.h"
#include "speech/HeaderType.h"

namespace {

std::uint16_t get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t get32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) | (std::uint32_t(at[3]) << 24);
}

[[noreturn]] void unreadable(const std::string& why) { throw std::runtime_error("not a readable WAV file: " + why); }

/// `count` samples of `bits` bits at `from` as floats. Integers: 8 bits (b - 128) / 127, 16 bits v / 32767, 24 bits
/// as the upper three bytes of a 32-bit value and 32 bits, both scaled by 2 to the power -31. Floats as they are.
void convertSamples(const std::uint8_t* from, bool isFloat, std::uint16_t bits, std::size_t count, float* to) {
  if (isFloat) {
    for (std::size_t i = 0; i < count; ++i) to[i] = std::bit_cast<float>(get32(from + 4 * i));
    return;
  }
  switch (bits) {
    case 8:
      for (std::size_t i = 0; i < count; ++i) to[i] = (static_cast<int>(from[i]) - 128) / 127.0f;
      break;
    case 16:
      for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<std::int16_t>(get16(from + 2 * i)) / 32767.0f;
      break;
    case 24:
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = from + 3 * i;
        auto v = static_cast<std::int32_t>((std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 24));
        to[i] = static_cast<float>(v) * 0x1p-31f;
      }
      break;
    default:
      for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<float>(static_cast<std::int32_t>(get32(from + 4 * i))) * 0x1p-31f;
      break;
  }
}

/// Samples as 16 bits: value x 32767 clamped to the 16-bit range, a half rounded to the even neighbour; NaN is
/// silence. The clamp works on the float's bits (for floats of one sign their order is that of the bits), so the loop
/// has no floating-point comparison and the compiler can run it in vector registers: first the magnitude is capped
/// at 2.0 (NaN becomes 0), then adding and taking away 1.5 x 2^23 leaves no fraction bits, so the processor's
/// rounding to nearest even (the mode the game never changes) does the rounding, and the integer is clamped.
void toPcm16(const float* from, std::size_t count, std::int16_t* to) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto bits = std::bit_cast<std::uint32_t>(from[i]);
    std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    magnitude = magnitude > 0x7F800000u ? 0u : std::min(magnitude, 0x40000000u);
    const float value = std::bit_cast<float>(magnitude | (bits & 0x80000000u));
    const auto rounded = static_cast<int>((value * 32767.0f + 12582912.0f) - 12582912.0f);
    to[i] = static_cast<std::int16_t>(std::clamp(rounded, -32768, 32767));
  }
}

bool isUnder(const std::filesystem::path& file, const std::string& folder) {
  std::error_code ec;
  auto base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  return PathCheck::isWithin(base.string(), file.string());
}

}  // namespace

std::shared_ptr<engine::AudioClip> WavUtility::ToAudioClip(std::span<const std::uint8_t> fileBytes, int /*offsetSamples*/,
                                                           const std::string& name) {
  engine::audio::WavChunks chunks;
  const engine::audio::WavWalk walk = engine::audio::walkWavChunks(fileBytes, chunks);
  if (walk != engine::audio::WavWalk::Found) unreadable(engine::audio::wavWalkReason(walk));
  if (chunks.format.size() < 16) unreadable("the format chunk is too short");
  const engine::audio::WavFormatFields format = engine::audio::readWavFormatFields(chunks.format);
  const std::uint16_t channels = format.channels;
  const std::uint32_t sampleRate = format.rate;
  const std::uint16_t bits = format.bits;
  FormatCode(format.code);
  if (chunks.data.size() < chunks.dataSize) unreadable("the data runs past the end of the file");
  // Samples of another format (ADPCM, mu-law, ...) would be noise if read as PCM.
  const bool isFloat = format.code == engine::audio::kWavFloat;
  if (format.code != engine::audio::kWavPcm && !isFloat)
    unreadable("format code " + std::to_string(format.code) + " is neither PCM nor IEEE float");
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    throw std::runtime_error(std::to_string(bits) + " bit depth is not supported.");
  if (channels == 0) unreadable("no channels");
  if (sampleRate == 0 || sampleRate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
    unreadable("sample rate " + std::to_string(sampleRate));

  const std::size_t width = bits / 8u;
  const std::size_t count = chunks.data.size() / width;
  // A last frame with fewer values than channels is completed with silence.
  const std::size_t frames = (count + channels - 1) / channels;
  if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max())) unreadable("too many samples");
  auto clip = engine::AudioClip::create(name, static_cast<int>(frames), channels, static_cast<int>(sampleRate));

  // Converted a block of frames at a time, so a long recording needs no second full-size buffer.
  const std::size_t blockFrames = 4096;
  std::vector<float> block;
  const std::uint8_t* samples = chunks.data.data();
  for (std::size_t frame = 0; frame < frames; frame += blockFrames) {
    const std::size_t first = frame * channels;
    const std::size_t n = std::min(blockFrames, frames - frame) * channels;
    const std::size_t real = std::min(n, count - first);
    block.assign(n, 0.0f);
    convertSamples(samples + first * width, isFloat, bits, real, block.data());
    clip->setData(block, static_cast<int>(frame));
  }
  return clip;
}

std::shared_ptr<engine::AudioClip> WavUtility::ToAudioClip(const std::string& filePath) {
  std::error_code ec;
  auto resolved = std::filesystem::weakly_canonical(filePath, ec);
  if (ec || !(isUnder(resolved, engine::AppEnvironment::persistentDataPath()) || isUnder(resolved, core::Paths::assetsRoot()))) {
    core::Log::warning("WavUtility.ToAudioClip: only files in the app's data folders are read: " + filePath);
    return nullptr;
  }
  std::ifstream in(resolved, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the WAV file \"" + filePath + "\"");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the WAV file \"" + filePath + "\"");
  return ToAudioClip(bytes, 0, "wav");
}

std::vector<std::uint8_t> WavUtility::FromAudioClip(const engine::AudioClip& audioClip) {
  std::string unused;
  return FromAudioClip(audioClip, unused, false, "recordings");
}

std::vector<std::uint8_t> WavUtility::FromAudioClip(const engine::AudioClip& audioClip, std::string& filepath, bool saveAsFile,
                                                    const std::string& dirname) {
  const auto channels = static_cast<std::size_t>(audioClip.channels());
  const std::size_t values = static_cast<std::size_t>(audioClip.samples()) * channels;
  const std::size_t dataBytes = values * 2;
  if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36) throw std::length_error("clip too long for a WAV file");
  if (channels > std::numeric_limits<std::uint16_t>::max()) throw std::length_error("too many channels for a WAV file");

  std::vector<std::uint8_t> out(HeaderType::kSize + dataBytes);
  HeaderType::pcm16(static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(audioClip.frequency()),
                    static_cast<std::uint32_t>(dataBytes))
      .writeTo(out.data());
  const float* samples = audioClip.data().data();
  std::uint8_t* at = out.data() + HeaderType::kSize;
  std::int16_t block[4096];
  for (std::size_t first = 0; first < values; first += std::size(block)) {
    const std::size_t n = std::min(std::size(block), values - first);
    toPcm16(samples + first, n, block);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at + 2 * first, block, 2 * n);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        at[2 * (first + i)] = static_cast<std::uint8_t>(block[i]);
        at[2 * (first + i) + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(block[i]) >> 8);
      }
    }
  }

  filepath.clear();
  if (saveAsFile) {
    const std::string folder = engine::AppEnvironment::persistentDataPath();
    const std::string dir = folder + "/" + dirname;
    if (!PathCheck::isWithin(folder, dir)) throw std::invalid_argument("\"" + dirname + "\" leads out of the data folder");
    filepath = dir + "/" + engine::formatDateTime(engine::WallClock::now(), "yyMMdd-HHmmss-fff") + ".wav";
    std::filesystem::create_directories(dir);
    std::ofstream file(filepath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write the WAV file \"" + filepath + "\"");
  }
  return out;
}

std::string WavUtility::FormatCode(std::uint16_t code) {
  switch (code) {
    case 1: return "PCM";
    case 2: return "ADPCM";
    case 3: return "IEEE";
    case 7: return "μ-law";
    case 65534: return "WaveFormatExtensable";
    default:
      core::Log::warning("Unknown wav code format:" + std::to_string(code));
      return "";
  }
}
