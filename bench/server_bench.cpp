// Sequential user-info requests to a server on loopback, one connection
// per request, against the floor of the same requests made with bare
// libcurl. Prints requests per second of both and their ratio, on a quiet
// machine and with one busy thread per core started here (a loaded
// machine is where a thread per transfer cost the most).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "server/api/AppConfig.h"
#include "server/api/GetUserInfoRequest.h"
#include "support/LoopbackGetServer.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kRequests = 1000;
const char* kReply =
    R"({"code":200,"msg":"ok","data":{"id":7,"sex":1,"username":"小明","head_md5":"b1","phone":"13800138000",)"
    R"("region_id":110100,"region_city":"北京","region_province":"北京","school":"实验小学","grade":2,)"
    R"("wx_open_id":"","wx_head_url":"","wx_nickname":"","star":3,"gold":120,"diamond":8,"course_list":[[10,1],[10,2]]}})";

/// One spinning thread per core while it lives.
struct BusyCores {
  // Declared before the threads so that it is initialised before the first of them reads it.
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  BusyCores() {
    // hardware_concurrency may return 0 when the count is unknown; the maximum then still gives
    // one thread.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
      threads.emplace_back([this] {
        // volatile keeps the increments from being optimised away, so the core really stays busy.
        volatile unsigned long spin = 0;
        while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~BusyCores() {
    // The flag must be set before joining, or join would wait forever. Relaxed reads suffice
    // because no other data depends on it.
    stop = true;
    for (auto& t : threads) t.join();
  }
};

/// The server answering the user-info path.
benchsupport::LoopbackGetServer& server() {
  // Built on the first call and shared by all the benchmarks. Both request functions first call it
  // outside their timed loops, so start-up is not measured.
  static benchsupport::LoopbackGetServer s("/api/v1/user/info", kReply, "application/json");
  return s;
}

void BM_GetUserInfoRequests(benchmark::State& state) {
  engine::Engine eng;
  AppConfig::Configure(server().root(), "", "");
  for (auto _ : state) {
    int replies = 0;
    for (int i = 0; i < kRequests; ++i) {
      auto request = std::make_shared<Vesk::API::GetUserInfoRequest>();
      // The handler holds replies by reference; the wait below lets it run before that variable
      // goes out of scope.
      request->OnConnectSuccessed.add(
          core::Handler<const Vesk::API::GetUserInfoResponse&>([&](const Vesk::API::GetUserInfoResponse&) { ++replies; }));
      request->Connect();
      // Drives the engine until this request's reply is counted, which keeps requests strictly
      // sequential: with i = 2 it waits for replies to reach 3.
      eng.runUntil([&] { return replies == i + 1; });
    }
    benchmark::DoNotOptimize(replies);
  }
  state.counters["requests"] = kRequests;
}

// libcurl may deliver a body in several pieces, hence the append. Returning anything but the full
// byte count would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

void BM_FloorBareCurl(benchmark::State& state) {
  const std::string url = server().url();
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      // A fresh handle per request carries over no open connection from the one before.
      CURL* curl = curl_easy_init();
      std::string body;
      curl_slist* headers = curl_slist_append(nullptr, "Connection: close");
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
      curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
      curl_easy_perform(curl);
      // libcurl does not copy the header list, so it can be freed only after the transfer.
      curl_slist_free_all(headers);
      curl_easy_cleanup(curl);
    }
  }
}

void BM_GetUserInfoRequestsLoaded(benchmark::State& state) {
  // The spinning threads start before the measurement and are joined after it, when busy goes out
  // of scope.
  BusyCores busy;
  BM_GetUserInfoRequests(state);
}

void BM_FloorBareCurlLoaded(benchmark::State& state) {
  BusyCores busy;
  BM_FloorBareCurl(state);
}

// Three fixed iterations make 3,000 requests per benchmark.
BENCHMARK(BM_GetUserInfoRequests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorBareCurl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetUserInfoRequestsLoaded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorBareCurlLoaded)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Called while no other threads run, since global initialisation is not thread-safe in every
  // libcurl build.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  for (const char* load : {"", "Loaded"}) {
    double game = reporter.seconds(std::string("BM_GetUserInfoRequests") + load);
    double floor = reporter.seconds(std::string("BM_FloorBareCurl") + load);
    // Skips a pair lacking a time, which also avoids dividing by zero. An iteration is 1,000
    // requests, so 0.5 s means 2,000 per second; against a floor of 0.25 s the ratio is 2.00.
    if (game > 0 && floor > 0)
      std::printf("%s requests per second: game %.0f   floor (bare libcurl) %.0f   ratio (time): %.2f\n",
                  *load ? "loaded" : "quiet ", kRequests / game, kRequests / floor, game / floor);
  }
  return 0;
}
