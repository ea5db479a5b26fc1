// Cost of building a 50-child item with its binding class, against a
// floor: the same item built with no class registered (the same tree,
// without binding). Each iteration builds the item 1,000 times; the
// objects are then disposed and freed by an engine frame, outside the
// timing. Prints the time per item of both and their ratio; the machines
// are shared, so the ratio is the figure to compare between runs.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Bench/UI_Wide.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"

namespace {

constexpr int kItems = 1000;

struct World {
  engine::Engine eng;
  std::vector<gui::UIObject*> made;
  double children = 0;

  explicit World(bool bound) {
    std::ifstream in(UI_BENCH_PACKAGE);
    gui::UIPackage::addPackageFromJson(nlohmann::json::parse(in), UI_BENCH_PACKAGE);
    if (bound) gui::UIObjectFactory::setPackageItemExtension<Bench::UI_Wide>(Bench::UI_Wide::URL);
    made.reserve(kItems);
    children = static_cast<double>(gui::UIPackage::getByName("Bench")->itemByName("Wide")->json["children"].size());
    // One untimed round first, so that both runs start from a grown heap and object registry.
    for (int i = 0; i < kItems; ++i) made.push_back(gui::UIPackage::createObject("Bench", "Wide"));
    clear();
  }
  void clear() {
    for (gui::UIObject* o : made) o->dispose();
    made.clear();
    eng.step();
  }
  ~World() { clear(); }
};

void BM_BindingClass(benchmark::State& state) {
  World world(true);
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) {
      Bench::UI_Wide* wide = Bench::UI_Wide::CreateInstance();
      benchmark::DoNotOptimize(wide->TextInput49);
      world.made.push_back(wide);
    }
    state.PauseTiming();
    world.clear();
    state.ResumeTiming();
  }
  state.counters["children"] = world.children;
}

void BM_FloorNoClass(benchmark::State& state) {
  World world(false);
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) {
      gui::UIObject* wide = gui::UIPackage::createObject("Bench", "Wide");
      benchmark::DoNotOptimize(wide);
      world.made.push_back(wide);
    }
    state.PauseTiming();
    world.clear();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_BindingClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorNoClass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_BindingClass", "BM_FloorNoClass", "per item: with binding class",
                      "floor (same tree, no class)", kItems);
  return 0;
}
