// Cost of the coin stream at the end of a card: one engine frame with 500
// coins in flight (CoinEffect: its per-frame real-time timer, the bend
// point, the curve point and the move of its "CoinGroup" item on the top
// layer), against two floors measured in the same run: a plain loop of the
// same Bezier points (per coin and frame: the step test, the bend point
// from the angle and radius, the curve point and its write into a slot),
// and the same engine frame with no coin, which is what any frame costs.
// Only flying frames are timed: a coin takes 20 to 29 steps, so each batch
// of 500 is timed for its first 19 frames, then lands and is replaced with
// the clock stopped (making and disposing items is the UI runtime's cost,
// not the flight's). Prints the time of one frame of each and the ratios;
// the machines are shared, so the ratios are the figures to compare.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/utils/UtilsText.h"
#include "platform/core/KeepAlive.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIPackage.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/effects/BezierUtils.h"
#include "world/effects/CoinEffect.h"

namespace {

constexpr int kCoins = 500;

glm::vec2 start(int i) { return {static_cast<float>(i % 1080), 1700.0f}; }
const glm::vec2 kCoinIcon{300, 60};

constexpr int kTimedSteps = 19;   // every coin is still in flight after this many steps
constexpr int kLanding = 10;      // frames in which the longest flight (29 steps) ends after them

struct World {
  engine::Engine eng;

  World() {
    gui::UIPackage::addPackage("UI/ViewCom");
    ViewCom::ViewComBinder::BindAll();
    Utils::seedRandom(1);
    eng.runFrames(2);   // past the first-frame starts
  }
  static void launch() {
    for (int i = 0; i < kCoins; ++i) std::make_shared<CoinEffect>(start(i), kCoinIcon, nullptr)->start();
  }
};

void BM_CoinsInFlight(benchmark::State& state) {
  World world;
  int step = kTimedSteps;
  for (auto _ : state) {
    if (step == kTimedSteps) {
      state.PauseTiming();
      world.eng.runFrames(kLanding);
      if (core::KeepAlive::count() != 0) state.SkipWithError("a coin of the last batch is still flying");
      World::launch();
      step = 0;
      state.ResumeTiming();
    }
    world.eng.step();
    ++step;
  }
  state.counters["coins"] = kCoins;
}

void BM_FloorEmptyFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.eng.step();
}

// A coin's flight, laid out plainly.
struct PlainCoin {
  glm::vec2 start{}, end{};
  float angle = 0, r = 0;
  int num = 1, steps = 0;
};

void BM_FloorPlainLoop(benchmark::State& state) {
  Utils::seedRandom(1);
  std::vector<PlainCoin> coins(kCoins);
  std::vector<glm::vec2> points(kCoins);
  for (int i = 0; i < kCoins; ++i) {
    PlainCoin& c = coins[i];
    c.start = start(i);
    c.end = kCoinIcon;
    c.angle = static_cast<float>(Utils::getRandom(135, 225));
    c.r = static_cast<float>(Utils::getRandom(200, 400));
    c.steps = Utils::getRandom(20, 30);
  }
  for (auto _ : state) {
    for (int i = 0; i < kCoins; ++i) {
      PlainCoin& c = coins[i];
      if (c.num >= c.steps) continue;
      const glm::vec2 bend{c.start.x + std::cos(c.angle) * c.r, c.start.y + std::sin(c.angle) * c.r};
      points[i] = BezierUtils::CalculateCubicBezierPoint(static_cast<float>(c.num) / static_cast<float>(c.steps),
                                                         c.start, bend, c.end);
      c.num = c.num == kTimedSteps ? 1 : c.num + 1;   // the same 19 steps over and over
    }
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_CoinsInFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorEmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_CoinsInFlight", "BM_FloorPlainLoop", "frame with 500 coins in flight",
                      "floor (plain loop of the same Bezier points)");
  reporter.printRatio("BM_CoinsInFlight", "BM_FloorEmptyFrame", "frame with 500 coins in flight",
                      "floor (the same frame, no coin)");
  return 0;
}
