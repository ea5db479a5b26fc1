// Cost of one engine frame with 10,000 updating components, 1,000 timers
// and 100 step routines, against a floor: a plain loop calling the same
// 10,000 update functions. Prints both times and their ratio; the machines
// are shared, so the ratio is the figure to compare between runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/timers/Timer.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kComponents = 10000;
constexpr int kTimers = 1000;
constexpr int kRoutines = 100;

struct Ticker : engine::Component {
  long counter = 0;
  __attribute__((noinline)) void tick() { benchmark::DoNotOptimize(++counter); }
  void onUpdate() override { tick(); }
};

engine::Routine spin(long& steps) {
  for (;;) {
    ++steps;
    co_await engine::nextFrame();
  }
}

struct World {
  engine::Engine eng;
  std::vector<Ticker*> tickers;
  long routineSteps = 0;
  long timerTicks = 0;

  World() {
    for (int i = 0; i < kComponents; ++i)
      tickers.push_back(&eng.createObject("ticker").addComponent<Ticker>());
    // Half complete every frame (looping), half count towards a far goal.
    for (int i = 0; i < kTimers; ++i)
      Timer::Register(i % 2 ? 1e-4f : 1e6f, [this] { ++timerTicks; }, true, [](float) {});
    for (int i = 0; i < kRoutines; ++i) tickers[static_cast<std::size_t>(i)]->startRoutine(spin(routineSteps));
    eng.runFrames(2);   // past the first-frame starts
  }
};

void BM_Frame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.eng.step();
  state.counters["components"] = kComponents;
}

void BM_FloorPlainLoop(benchmark::State& state) {
  World world;
  for (auto _ : state)
    for (Ticker* t : world.tickers) t->tick();
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorPlainLoop)->Unit(benchmark::kMicrosecond);

/// Keeps the mean real time per iteration of every run, in nanoseconds.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e3;   // reported in microseconds
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  core::Log::setConsoleLevel(core::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto frame = reporter.times.find("BM_Frame");
  auto floor = reporter.times.find("BM_FloorPlainLoop");
  if (frame != reporter.times.end() && floor != reporter.times.end() && floor->second > 0) {
    std::printf("\nframe: %.1f us   floor (plain loop of %d updates): %.1f us   ratio: %.2f\n",
                frame->second / 1e3, kComponents, floor->second / 1e3, frame->second / floor->second);
  }
  return 0;
}
