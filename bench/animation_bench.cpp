// Cost of the animation a card screen runs: one engine frame with 1,000
// running UI tweens of a 2D point (each update writes the point into a
// slot, as a flight moves its item) and 200 card-monster flip-books
// (FrameAniMono, four pictures, a new picture every fifth frame, on a
// material of their own), against two floors measured in the same run:
// a plain loop of the same arithmetic (per tween: time, fraction, linear
// blend of the two points, the write; per flip-book: the frame counter,
// its test and the picture written into the material), and the same
// engine frame with nothing animating, which is what any frame costs.
// Prints the time of one frame of each and the ratios; the machines are
// shared, so the ratios are the figures to compare between runs.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/gui/UITween.h"
#include "world/characters/FrameAniMono.h"

namespace {

constexpr int kTweens = 1000;
constexpr int kFlipBooks = 200;
constexpr int kPictures = 4;
constexpr float kTweenSeconds = 1e6f;   // far longer than any run: every tween keeps running

FrameAniMono::Textures pictures() {
  FrameAniMono::Textures out;
  for (int i = 0; i < kPictures; ++i) {
    auto t = std::make_shared<engine::Texture>();
    t->name = "frame" + std::to_string(i);
    out.push_back(t);
  }
  return out;
}

glm::vec2 start(int i) { return {static_cast<float>(i), 0.0f}; }
glm::vec2 end(int i) { return {static_cast<float>(i) + 1480.0f, 300.0f}; }

struct World {
  engine::Engine eng;
  std::vector<glm::vec2> points = std::vector<glm::vec2>(kTweens);
  FrameAniMono::Textures set = pictures();

  explicit World(bool animating) {
    if (animating) {
      for (int i = 0; i < kTweens; ++i)
        gui::UITween::to(start(i), end(i), kTweenSeconds).onUpdate([this, i](glm::vec2 p) { points[i] = p; });
      for (int i = 0; i < kFlipBooks; ++i) {
        auto& o = eng.createObject("Monster");
        o.addComponent<engine::MeshRenderer>().materials().push_back(std::make_shared<engine::Material>("Standard"));
        auto& flip = o.addComponent<FrameAniMono>();
        flip.Card_n = set;
        flip.SetData(PartOfSpeechType::n);
      }
    }
    eng.runFrames(2);   // past the first-frame starts
  }
};

void BM_TweensAndFlipBooks(benchmark::State& state) {
  World world(true);
  for (auto _ : state) world.eng.step();
  benchmark::DoNotOptimize(world.points.data());
  state.counters["tweens"] = kTweens;
  state.counters["flipBooks"] = kFlipBooks;
}

void BM_FloorEmptyFrame(benchmark::State& state) {
  World world(false);
  for (auto _ : state) world.eng.step();
}

// The flip-book's state, laid out plainly.
struct PlainFlip {
  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Standard");
  int index = 0;
  int frame = 0;
};

void BM_FloorPlainLoop(benchmark::State& state) {
  std::vector<glm::vec2> points(kTweens), from(kTweens), to(kTweens);
  std::vector<float> elapsed(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    from[i] = start(i);
    to[i] = end(i);
  }
  const FrameAniMono::Textures set = pictures();
  std::vector<PlainFlip> flips(kFlipBooks);
  const float dt = 1.0f / 30.0f;
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      elapsed[i] += dt;
      const float t = std::min(1.0f, elapsed[i] / kTweenSeconds);
      points[i] = from[i] + (to[i] - from[i]) * t;
    }
    for (PlainFlip& f : flips) {
      if (f.frame % 5 == 0) {
        f.material->mainTexture = set[f.index];
        f.index = f.index + 1 >= kPictures ? 0 : f.index + 1;
      }
      f.frame = f.frame >= INT_MAX - 1 ? 0 : f.frame + 1;
    }
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_TweensAndFlipBooks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorEmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_TweensAndFlipBooks", "BM_FloorPlainLoop",
                      "frame with 1,000 UI tweens and 200 flip-books", "floor (plain loop of the same arithmetic)");
  reporter.printRatio("BM_TweensAndFlipBooks", "BM_FloorEmptyFrame",
                      "frame with 1,000 UI tweens and 200 flip-books", "floor (the same frame, nothing animating)");
  return 0;
}
