// Cost of the world-anchored UI over a 3D scene: one engine frame in which
// 200 task bubbles (IconMgr's TaskIcons: each a per-frame game-time timer
// placing its "TaskPop" over its target through the main camera) and one
// anchored speech bubble (DialogueInsMgr's UI_DialoguePop1, placed in its
// update) follow their points, against two floors measured in the same
// run: the bare projection math (the main camera's world-to-screen of the
// same 201 points, each written into a slot) in a plain loop, and the same
// engine frame with nothing anchored, which is what any frame costs.
// Prints the time of one frame of each and the ratios; the machines are
// shared, so the ratios are the figures to compare.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "hud/icons/IconMgr.h"
#include "hud/icons/TaskIconVo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIPackage.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/dialogue/DialogueInsMgr.h"

namespace {

constexpr int kIcons = 200;

// Points spread over the view, 5 to 45 units in front of the camera (inside
// the bubbles' distance of 50, so each one is placed and scaled).
glm::vec3 point(int i) {
  const float depth = 5.0f + static_cast<float>(i % 40);
  const float u = static_cast<float>(i % 17) / 16.0f - 0.5f;
  const float v = static_cast<float>(i % 23) / 22.0f - 0.5f;
  return {u * depth, v * depth, depth};
}
const glm::vec3 kSpeaker{1.0f, 2.0f, 12.0f};

struct World {
  engine::Engine eng;
  engine::Camera* camera = nullptr;

  World() {
    gui::UIPackage::addPackage("UI/ViewCom");
    ViewCom::ViewComBinder::BindAll();
    engine::SceneObject& o = eng.createObject("Main Camera");
    o.setTag("MainCamera");
    camera = &o.addComponent<engine::Camera>();
    camera->setFieldOfView(60);
    eng.runFrames(2);
  }

  void anchor() {
    for (int i = 0; i < kIcons; ++i) {
      engine::SceneObject& target = eng.createObject("target" + std::to_string(i));
      target.transform().setPosition(point(i));
      auto vo = std::make_shared<TaskIconVo>();
      vo->Id = std::to_string(i);
      vo->target = &target;
      IconMgr::Instance().AddIcon(vo);
    }
    DialogueInsMgr::Instance().Show(kSpeaker, "你好", "Hello");
    eng.runFrames(2);   // past the first-frame starts
  }
};

void BM_AnchoredFrame(benchmark::State& state) {
  World world;
  world.anchor();
  if (IconMgr::Instance().TaskCoving->viewCount() != kIcons) state.SkipWithError("the bubbles were not made");
  for (auto _ : state) world.eng.step();
  state.counters["points"] = kIcons + 1;
}

void BM_FloorEmptyFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.eng.step();
}

void BM_FloorProjection(benchmark::State& state) {
  World world;
  std::vector<glm::vec3> points;
  for (int i = 0; i < kIcons; ++i) points.push_back(point(i));
  points.push_back(kSpeaker);
  std::vector<glm::vec3> screen(points.size());
  const engine::Camera& camera = *world.camera;
  for (auto _ : state) {
    for (std::size_t i = 0; i < points.size(); ++i) screen[i] = camera.worldToScreenPoint(points[i]);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_AnchoredFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorEmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorProjection)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_AnchoredFrame", "BM_FloorProjection", "frame with 200 bubbles and a speech bubble placed",
                      "floor (camera world-to-screen of the 201 points)");
  reporter.printRatio("BM_AnchoredFrame", "BM_FloorEmptyFrame", "frame with 200 bubbles and a speech bubble placed",
                      "floor (the same frame, nothing anchored)");
  return 0;
}
