// Costs of the byte-heavy utilities, each against a floor measured in the
// same run that does the same job in the plainest way:
// - WAV conversions of 60 s of 16 kHz mono speech (a desktop recording is
//   at most 59 s): Pcm2WAV against a new buffer with the 44 header bytes
//   copied in front of the samples; ToAudioClip against a plain loop
//   turning the 16-bit samples into floats in a new buffer; FromAudioClip
//   against a plain loop turning the clip's floats into 16-bit samples
//   (clamped, rounded) behind the 44 header bytes in a new buffer;
// - MD5 of 50 MB (a large content package) against OpenSSL's MD5 (EVP, in
//   one call) of the same bytes.
// Also the time to look for a QR code in one 640 x 480 camera frame, which
// the scanner does on a worker every 15 frames (no floor). The machines
// are shared, so the ratios are the figures to compare.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/utils/UtilsFile.h"
#include "server/services/MD5Util.h"
#include "speech/HeaderType.h"
#include "speech/PCM2WAVService.h"
#include "speech/WavUtility.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kRate = 16000;
constexpr int kSeconds = 60;
constexpr std::size_t kSpeechSamples = std::size_t(kRate) * kSeconds;
constexpr std::size_t kHashBytes = 50u * 1000 * 1000;

std::vector<std::uint8_t> speechPcm() {
  std::vector<std::uint8_t> pcm(kSpeechSamples * 2);
  for (std::size_t i = 0; i < kSpeechSamples; ++i) {
    auto v = static_cast<std::int16_t>(std::lround(std::sin(static_cast<double>(i) * 0.05) * 12000));
    pcm[2 * i] = static_cast<std::uint8_t>(v);
    pcm[2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
  }
  return pcm;
}

const std::vector<std::uint8_t>& speechWav() {
  static const std::vector<std::uint8_t> wav = PCM2WAVService().Pcm2WAV(speechPcm());
  return wav;
}

/// The header the conversions write for the speech: 16 kHz, one channel, 16 bits.
std::array<std::uint8_t, HeaderType::kSize> speechHeader() {
  std::array<std::uint8_t, HeaderType::kSize> header{};
  HeaderType::pcm16(1, kRate, static_cast<std::uint32_t>(kSpeechSamples * 2)).writeTo(header.data());
  return header;
}

void BM_Pcm2WAV(benchmark::State& state) {
  auto pcm = speechPcm();
  PCM2WAVService service;
  for (auto _ : state) benchmark::DoNotOptimize(service.Pcm2WAV(pcm));
}

void BM_FloorHeaderAndCopy(benchmark::State& state) {
  const auto pcm = speechPcm();
  const auto header = speechHeader();
  for (auto _ : state) {
    std::vector<std::uint8_t> wav(header.size() + pcm.size());
    std::copy(header.begin(), header.end(), wav.begin());
    std::copy(pcm.begin(), pcm.end(), wav.begin() + static_cast<std::ptrdiff_t>(header.size()));
    benchmark::DoNotOptimize(wav.data());
  }
}

void BM_ToAudioClip(benchmark::State& state) {
  const auto& wav = speechWav();
  for (auto _ : state) benchmark::DoNotOptimize(WavUtility::ToAudioClip(wav));
}

void BM_FloorSamplesToFloats(benchmark::State& state) {
  const auto& wav = speechWav();
  const std::uint8_t* pcm = wav.data() + HeaderType::kSize;
  for (auto _ : state) {
    std::vector<float> samples(kSpeechSamples);
    for (std::size_t i = 0; i < kSpeechSamples; ++i)
      samples[i] = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8)) / 32767.0f;
    benchmark::DoNotOptimize(samples.data());
  }
}

void BM_FromAudioClip(benchmark::State& state) {
  auto clip = WavUtility::ToAudioClip(speechWav());
  for (auto _ : state) benchmark::DoNotOptimize(WavUtility::FromAudioClip(*clip));
}

void BM_FloorFloatsToSamples(benchmark::State& state) {
  const auto clip = WavUtility::ToAudioClip(speechWav());
  const std::vector<float>& samples = clip->data();
  const auto header = speechHeader();
  for (auto _ : state) {
    std::vector<std::uint8_t> wav(header.size() + samples.size() * 2);
    std::copy(header.begin(), header.end(), wav.begin());
    std::uint8_t* out = wav.data() + header.size();
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const float x = std::clamp(samples[i] * 32767.0f, -32768.0f, 32767.0f);
      const auto v = static_cast<std::int16_t>(x < 0 ? x - 0.5f : x + 0.5f);   // to the nearest, halves away from 0
      out[2 * i] = static_cast<std::uint8_t>(v);
      out[2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
    }
    benchmark::DoNotOptimize(wav.data());
  }
}

std::string hashContent() {
  std::string content(kHashBytes, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131);
  return content;
}

void BM_MD5(benchmark::State& state) {
  const std::string content = hashContent();
  for (auto _ : state) benchmark::DoNotOptimize(MD5Util::MD5Encrypt(content));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kHashBytes));
}

void BM_FloorOpenSslMD5(benchmark::State& state) {
  const std::string content = hashContent();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    if (EVP_Digest(content.data(), content.size(), digest, &length, EVP_md5(), nullptr) != 1)
      state.SkipWithError("OpenSSL's MD5 failed");
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kHashBytes));
}

void BM_QRDecode(benchmark::State& state) {
  // A printed card's code seen by the camera: 256 x 256 pixels on a grey frame.
  auto code = Utils::QREncode("https://s.example.cn/nntcGF?code=vesk31024")->getPixels32();
  std::vector<engine::Color32> frame(640 * 480, engine::Color32{120, 120, 120, 255});
  for (std::size_t y = 0; y < 256; ++y)
    for (std::size_t x = 0; x < 256; ++x) frame[(y + 112) * 640 + x + 192] = code[y * 256 + x];
  if (!Utils::QRDecode(frame, 640, 480)) state.SkipWithError("the code was not found");
  for (auto _ : state) benchmark::DoNotOptimize(Utils::QRDecode(frame, 640, 480));
}

BENCHMARK(BM_Pcm2WAV)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorHeaderAndCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToAudioClip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorSamplesToFloats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromAudioClip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorFloatsToSamples)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MD5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOpenSslMD5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_Pcm2WAV", "BM_FloorHeaderAndCopy", "Pcm2WAV of 60 s", "floor (header and samples copied)");
  reporter.printRatio("BM_ToAudioClip", "BM_FloorSamplesToFloats", "ToAudioClip of 60 s",
                      "floor (plain loop, 16-bit samples to floats)");
  reporter.printRatio("BM_FromAudioClip", "BM_FloorFloatsToSamples", "FromAudioClip of 60 s",
                      "floor (plain loop, floats to 16-bit samples)");
  reporter.printRatio("BM_MD5", "BM_FloorOpenSslMD5", "MD5 of 50 MB", "floor (OpenSSL's EVP MD5 of the same bytes)");
  if (double qr = reporter.seconds("BM_QRDecode"); qr >= 0)
    std::printf("QR decode of a 640 x 480 frame: %.2f ms\n", qr * 1e3);
  return 0;
}
