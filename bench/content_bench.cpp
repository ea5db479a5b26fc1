// Loads through the resource manager from the local cache, against plain
// reads of the same bytes: a 20 MB content package (opened, then every
// asset read), and a queue of 1,000 small cached texts, also against as
// many empty frames as that queue takes and against the same files read
// one at a time by the network thread with no loader around them.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/loader/LoadRequest.h"
#include "content/loader/ResourcesLoadManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "support/PackageBuilder.h"
#include "support/RatioReporter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTexts = 1000;
int g_queueFrames = 0;   // frames the last queue of texts took
constexpr int kPackageEntries = 20;
constexpr std::size_t kEntryBytes = 1024 * 1024;   // random, so the package stays 20 MB

/// The cache folder with the package and the texts, made once.
struct Cache {
  fs::path root = fs::temp_directory_path() / ("content-bench-" + std::to_string(::getpid()));
  Cache() {
    fs::create_directories(root / "bench");
    fs::create_directories(root / "texts");
    std::mt19937 random(7);
    PackageBuilder builder;
    for (int i = 0; i < kPackageEntries; ++i) {
      std::string bytes(kEntryBytes, '\0');
      for (auto& c : bytes) c = static_cast<char>(random());
      builder.add("chunk" + std::to_string(i), "data", "chunk" + std::to_string(i) + ".json", std::move(bytes));
    }
    std::ofstream(root / "bench/big.ab", std::ios::binary) << builder.build();
    for (int i = 0; i < kTexts; ++i)
      std::ofstream(root / ("texts/t" + std::to_string(i) + ".txt")) << "word " << i << " of the courseware list";
  }
  ~Cache() { fs::remove_all(root); }
};

Cache& cache() {
  static Cache c;
  return c;
}

// The floor: one sized read of the whole file.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(fs::file_size(file), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void loadPackageRounds(benchmark::State& state, bool readAssets) {
  engine::Engine eng;
  engine::AppEnvironment::setPersistentDataPath(cache().root.string());
  auto& manager = Vesk::Loader::ResourcesLoadManager::Instance();
  for (auto _ : state) {
    std::shared_ptr<engine::ContentPackage> package;
    bool done = false;
    manager.LoadAssetBundle("bench/big.ab", true, false, [&](auto p) {
      package = p;
      done = true;
    });
    eng.runUntil([&] { return done; });
    std::size_t bytes = 0;
    if (package && readAssets)
      for (const auto& asset : package->assets()) bytes += package->bytes(asset.name)->size();
    benchmark::DoNotOptimize(bytes);
    if (package) package->unload(true);   // the next round loads it again
  }
}

void BM_PackageOpenFromCache(benchmark::State& state) { loadPackageRounds(state, false); }
void BM_PackageOpenAndReadFromCache(benchmark::State& state) { loadPackageRounds(state, true); }

void BM_FloorPlainPackageRead(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = readAll(cache().root / "bench/big.ab");
    benchmark::DoNotOptimize(bytes.data());
  }
}

void BM_CachedTextQueue(benchmark::State& state) {
  engine::Engine eng;
  engine::AppEnvironment::setPersistentDataPath(cache().root.string());
  auto& manager = Vesk::Loader::ResourcesLoadManager::Instance();
  for (auto _ : state) {
    std::size_t chars = 0;
    int delivered = 0;
    for (int i = 0; i < kTexts; ++i)
      manager.LoadText("texts/t" + std::to_string(i) + ".txt", true, false, [&](std::string text) {
        chars += text.size();
        ++delivered;
      });
    const int firstFrame = engine::Time::frameCount();
    eng.runUntil([&] { return delivered == kTexts; }, 1000000, std::chrono::seconds(120));
    g_queueFrames = engine::Time::frameCount() - firstFrame;
    benchmark::DoNotOptimize(chars);
  }
  state.counters["frames"] = g_queueFrames;
}

// The floor the one-at-a-time queue sets: as many empty frames as the
// queue took (a request starts in one frame and ends in a later one).
void BM_FloorQueueFrames(benchmark::State& state) {
  engine::Engine eng;
  for (auto _ : state) eng.runFrames(g_queueFrames);
}

// The floor of a one-at-a-time queue on the network thread: each file
// handed to it, read there, its completion brought back through the
// dispatcher, and only then the next one sent, as the queue does, but
// with none of the loader's own work per request.
void BM_FloorQueueHandOffs(benchmark::State& state) {
  engine::Engine eng;
  engine::AppEnvironment::setPersistentDataPath(cache().root.string());
  std::vector<std::string> urls;
  for (int i = 0; i < kTexts; ++i)
    urls.push_back(Vesk::Loader::LoadRequest::FileUrl(cache().root.string() + "/texts/t" + std::to_string(i) + ".txt"));
  for (auto _ : state) {
    std::size_t chars = 0;
    for (const auto& url : urls) {
      net::HttpRequest request;
      request.url = url;
      request.allowFiles = true;
      request.kind = net::BodyKind::Text;
      auto transfer = net::HttpClient::instance().send(std::move(request));
      eng.runUntil([&] { return transfer->isDone(); });
      chars += transfer->response().body.size();
    }
    benchmark::DoNotOptimize(chars);
  }
}

void BM_FloorPlainTextReads(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t chars = 0;
    for (int i = 0; i < kTexts; ++i) chars += readAll(cache().root / ("texts/t" + std::to_string(i) + ".txt")).size();
    benchmark::DoNotOptimize(chars);
  }
}

BENCHMARK(BM_PackageOpenFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PackageOpenAndReadFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FloorPlainPackageRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CachedTextQueue)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorPlainTextReads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorQueueFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorQueueHandOffs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  cache();
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_PackageOpenFromCache", "BM_FloorPlainPackageRead",
                      "20 MB package opened from the cache", "plain read");
  reporter.printRatio("BM_PackageOpenAndReadFromCache", "BM_FloorPlainPackageRead",
                      "20 MB package opened and every asset read", "plain read");
  reporter.printRatio("BM_CachedTextQueue", "BM_FloorPlainTextReads",
                      "1,000 cached texts through the queue, per text", "plain read", kTexts);
  reporter.printRatio("BM_CachedTextQueue", "BM_FloorQueueFrames",
                      "1,000 cached texts through the queue, per text", "the queue's own frames", kTexts);
  reporter.printRatio("BM_CachedTextQueue", "BM_FloorQueueHandOffs",
                      "1,000 cached texts through the queue, per text", "network-thread reads one at a time", kTexts);
  reporter.printRatio("BM_FloorQueueHandOffs", "BM_FloorPlainTextReads",
                      "network-thread reads one at a time, per text", "plain read", kTexts);
  return 0;
}
