// A 50 MB download from a server on loopback through ThreadDownloader, with
// a progress listener, against the floor of bare libcurl writing the same
// body to a file with fwrite (one easy handle, no listener, no temporary
// file). The ratio is the cost of the downloader's own work: the 1024-byte
// blocks, the percentage, the posts to the main thread and the frames that
// run them, the final move of the ".tmp" file. The same download without a
// listener shows what the progress reports cost.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "server/services/ThreadDownloader.h"
#include "support/LoopbackGetServer.h"
#include "support/RatioReporter.h"

namespace {

constexpr std::size_t kBytes = std::size_t{50} << 20;

/// The server answering "/big" with 50 MB and its length.
benchsupport::LoopbackGetServer& server() {
  static benchsupport::LoopbackGetServer s("/big", std::string(kBytes, 'x'), "application/octet-stream");
  return s;
}

std::string target() { return (std::filesystem::temp_directory_path() / "download_bench.bin").string(); }

void download(benchmark::State& state, bool withListener) {
  engine::Engine eng;
  const std::string path = target();
  for (auto _ : state) {
    ThreadDownloader downloader;
    bool done = false;
    float last = 0.0f;
    ThreadDownloader::ProgressListener listener;
    if (withListener) listener = [&](float percent) { last = percent; };
    downloader.AsyDownLoad(path, server().url(), core::Handler<const std::string&>([&](const std::string&) { done = true; }),
                           listener);
    eng.runUntil([&] { return done || !downloader.isRunning(); }, 1000000, std::chrono::seconds(60));
    if (!done || (withListener && last != 100.0f)) state.SkipWithError("the download did not complete");
  }
  std::filesystem::remove(path);
}

void BM_ThreadDownloader(benchmark::State& state) { download(state, true); }
void BM_ThreadDownloaderNoListener(benchmark::State& state) { download(state, false); }

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BM_FloorBareCurl(benchmark::State& state) {
  const std::string path = target();
  const std::string url = server().url();
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    std::fclose(file);
    if (code != CURLE_OK) state.SkipWithError("the download failed");
  }
  std::filesystem::remove(path);
}

BENCHMARK(BM_ThreadDownloader)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ThreadDownloaderNoListener)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FloorBareCurl)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  const double floor = reporter.seconds("BM_FloorBareCurl");
  for (const char* variant : {"", "NoListener"}) {
    const double game = reporter.seconds(std::string("BM_ThreadDownloader") + variant);
    if (game > 0 && floor > 0)
      std::printf("50 MB download%s: ThreadDownloader %.1f ms   floor (bare libcurl) %.1f ms   ratio (time): %.2f\n",
                  *variant ? " without a progress listener" : "", game * 1e3, floor * 1e3, game / floor);
  }
  return 0;
}
