// Costs of the byte-heavy utilities against a floor measured in the same
// run, memcpy of the same bytes: WAV conversions of 60 s of 16 kHz mono
// speech (a desktop recording is at most 59 s) and MD5 of 50 MB (a large
// content package). Also the time to look for a QR code in one 640 x 480
// camera frame, which the scanner does on a worker every 15 frames. The
// machines are shared, so the ratios are the figures to compare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/utils/UtilsFile.h"
#include "server/services/MD5Util.h"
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

void memcpyFloor(benchmark::State& state, std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_Pcm2WAV(benchmark::State& state) {
  auto pcm = speechPcm();
  PCM2WAVService service;
  for (auto _ : state) benchmark::DoNotOptimize(service.Pcm2WAV(pcm));
}

void BM_ToAudioClip(benchmark::State& state) {
  const auto& wav = speechWav();
  for (auto _ : state) benchmark::DoNotOptimize(WavUtility::ToAudioClip(wav));
}

void BM_FromAudioClip(benchmark::State& state) {
  auto clip = WavUtility::ToAudioClip(speechWav());
  for (auto _ : state) benchmark::DoNotOptimize(WavUtility::FromAudioClip(*clip));
}

void BM_FloorMemcpyWav(benchmark::State& state) { memcpyFloor(state, speechWav().size()); }

void BM_MD5(benchmark::State& state) {
  std::string content(kHashBytes, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131);
  for (auto _ : state) benchmark::DoNotOptimize(MD5Util::MD5Encrypt(content));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kHashBytes));
}

void BM_FloorMemcpy50MB(benchmark::State& state) { memcpyFloor(state, kHashBytes); }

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
BENCHMARK(BM_ToAudioClip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromAudioClip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorMemcpyWav)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MD5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMemcpy50MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  const char* floorWav = "floor (memcpy of the 1.92 MB WAV)";
  reporter.printRatio("BM_Pcm2WAV", "BM_FloorMemcpyWav", "Pcm2WAV of 60 s", floorWav);
  reporter.printRatio("BM_ToAudioClip", "BM_FloorMemcpyWav", "ToAudioClip of 60 s", floorWav);
  reporter.printRatio("BM_FromAudioClip", "BM_FloorMemcpyWav", "FromAudioClip of 60 s", floorWav);
  reporter.printRatio("BM_MD5", "BM_FloorMemcpy50MB", "MD5 of 50 MB", "floor (memcpy of 50 MB)");
  if (double qr = reporter.seconds("BM_QRDecode"); qr >= 0)
    std::printf("QR decode of a 640 x 480 frame: %.2f ms\n", qr * 1e3);
  return 0;
}
