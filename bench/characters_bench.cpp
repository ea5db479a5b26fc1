// Courseware characters: 20 humanoids (each a small rig with its IK
// component) walking paths while they pick props up and put them down on
// the timeline, for 600 engine frames (20 s at 30 frames a second, with a
// timeline refresh every third frame). The floor is the same 20 characters
// standing idle for the same frames; the time of one frame of each and
// their ratio are printed. The machines are shared, so the ratio is the
// figure to compare.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/PropHandBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/PropsElement.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/RatioReporter.h"
#include "world/ik/IKRig.h"

namespace {

constexpr int kCharacters = 20;
constexpr int kFrames = 600;
constexpr int kFramesPerTick = 3;   // a timeline frame is 0.1 s

engine::SceneObject& child(engine::Engine& engine, engine::SceneObject& parent, const char* name, glm::vec3 local) {
  auto& o = engine.createObject(name);
  o.transform().setParent(&parent.transform(), false);
  o.transform().setLocalPosition(local);
  return o;
}

/// A humanoid on a small rig at `at`, owned by the timeline.
HumanoidElement& addHuman(engine::Engine& engine, CoursewareTimeline& timeline, int index, glm::vec3 at) {
  std::string id = "h";
  id += std::to_string(index);
  auto human = std::make_unique<HumanoidElement>(id);
  human->SetName(id);
  auto& root = engine.createObject(id);
  root.transform().setPosition(at);
  auto& pelvis = child(engine, root, "Pelvis", {0, 1, 0});
  auto& spine = child(engine, pelvis, "Spine", {0, 0.3f, 0});
  child(engine, spine, "Head", {0, 0.5f, 0});
  auto& hand = child(engine, spine, "RightHand", {0.4f, 0, 0});
  child(engine, hand, "RightHandAnchor", {0, 0, 0.05f});
  auto& left = child(engine, spine, "LeftHand", {-0.4f, 0, 0});
  child(engine, left, "LeftHandAnchor", {0, 0, 0.05f});
  child(engine, spine, "RightHandTakeAnchor", {0.1f, 0, 0.25f});
  child(engine, spine, "BackAnchor", {0, 0, -0.2f});
  child(engine, pelvis, "LeftFoot", {-0.1f, -1, 0});
  child(engine, pelvis, "RightFoot", {0.1f, -1, 0});
  IKRig::Attach(root);
  human->SetSceneObject(&root);
  auto& ref = *human;
  timeline.elements.push_back(std::move(human));
  return ref;
}

PropsElement& addProp(engine::Engine& engine, CoursewareTimeline& timeline, int index, glm::vec3 at) {
  std::string id = "p";
  id += std::to_string(index);
  auto prop = std::make_unique<PropsElement>(id);
  auto& object = engine.createObject(id);
  object.transform().setPosition(at);
  prop->SetSceneObject(&object);
  auto& ref = *prop;
  timeline.elements.push_back(std::move(prop));
  return ref;
}

/// The scene: characters in a row, each with a prop beside it; `active` adds the walks and hand actions.
struct Scene {
  std::vector<HumanoidElement*> humans;
  std::vector<glm::vec3> starts;
};

Scene build(engine::Engine& engine, CoursewareTimeline& timeline, bool active) {
  Scene scene;
  for (int i = 0; i < kCharacters; ++i) {
    const glm::vec3 at{static_cast<float>(i) * 2.0f, 0, 0};
    HumanoidElement& human = addHuman(engine, timeline, i, at);
    PropsElement& prop = addProp(engine, timeline, i, at + glm::vec3(0.5f, 0.8f, 0.5f));
    scene.humans.push_back(&human);
    scene.starts.push_back(at);
    if (!active) continue;
    // Two rounds of pick-up and put-down, staggered per character.
    const int offset = i % 10;
    const glm::vec3 local{0.1f, 0, 0}, euler{0, 90, 0};
    for (int round = 0; round < 2; ++round) {
      const int base = 10 + round * 100 + offset;
      timeline.behaviors.push_back(std::make_unique<PickUpPropBehavior>(
          base, base + 20, &prop, &human, at + glm::vec3(0.5f, 0.8f, 0.5f), "RightHandAnchor", local, euler));
      timeline.behaviors.push_back(std::make_unique<PutDownPropBehavior>(
          base + 50, base + 70, &prop, &human, at + glm::vec3(0.6f, 0.6f, 0.6f), at + glm::vec3(0.6f, 0, 0.6f)));
    }
  }
  return scene;
}

void walkAll(const Scene& scene) {
  for (std::size_t i = 0; i < scene.humans.size(); ++i) {
    const glm::vec3 a = scene.starts[i];
    scene.humans[i]->WalkPath({a, a + glm::vec3(0, 0, 3), a + glm::vec3(1, 0, 3), a + glm::vec3(1, 0, 0), a}, 0.8f,
                              false);
  }
}

/// One run of kFrames frames; the setup is outside the timing.
void run(benchmark::State& state, bool active) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Engine engine;
      {
        CoursewareTimeline timeline;
        Scene scene = build(engine, timeline, active);
        if (active) walkAll(scene);
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
          if (active && frame % kFramesPerTick == 0) {
            timeline.SetCurrentFrame(frame / kFramesPerTick);
            timeline.RefreshPlay(RefreshState::Play);
          }
          engine.runFrames(1);
        }
        state.PauseTiming();
      }
    }
    state.ResumeTiming();
  }
}

void BM_CharactersWalkingWithHandActions(benchmark::State& state) { run(state, true); }
void BM_IdleCharacters(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_CharactersWalkingWithHandActions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCharacters)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  // The hand actions log each step at warning level; only errors reach the console here.
  core::Log::setConsoleLevel(core::LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  reporter.printRatio("BM_CharactersWalkingWithHandActions", "BM_IdleCharacters",
                      "20 characters walking with hand actions, per frame", "20 idle characters, per frame", kFrames);
  return 0;
}
