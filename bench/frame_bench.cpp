// Cost of one engine frame with 10,000 updating components, 1,000 timers
// and 100 step routines, against a floor: a plain loop calling the same
// 10,000 update functions. Prints both times and their ratio; the machines
// are shared, so the ratio is the figure to compare between runs.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_Frame", "BM_FloorPlainLoop", "frame", "floor (plain loop of 10000 updates)");
  return 0;
}
