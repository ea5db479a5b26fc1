// The courseware player on a synthetic document of 500 props and 5,000
// behaviours (shows, hides, sticky and exclusive shows, keyframe moves,
// look-ats and composites spread over 600 frames). Two figures, each
// against a floor doing the same job in the plainest way:
// - building the timeline from the text, against the raw JSON parse of the
//   same text;
// - one played frame (the rewind and jump of a pass, then StepFrame and
//   RefreshPlay each frame), against a plain loop making, frame by frame,
//   the same writes to the props' objects: the same active flags set and
//   the same poses (position and rotation) written. The writes are
//   recorded from one played pass beforehand. The glides that keyframe
//   moves start are tweens that no frame runs here, so the floor starts
//   none; what the ratio shows is the player's own bookkeeping (collecting,
//   sorting and refreshing the active behaviours) over the bare writes.
// The machines are shared, so the ratios are the figures to compare.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/elements/ObjectElement.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kElements = 500;
constexpr int kBehaviors = 5000;
constexpr int kFrames = 600;

/// A small deterministic generator, so every run plays the same document.
struct Lcg {
  std::uint32_t state = 12345;
  int next(int bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(bound));
  }
};

/// The parts joined into one text (appending, which keeps GCC 12's -Wrestrict quiet).
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string text;
  ((text += parts), ...);
  return text;
}

std::string pose(Lcg& random) {
  std::string text = std::to_string(random.next(20));
  text += ",0,";
  text += std::to_string(random.next(20));
  return text;
}

nlohmann::json behaviorItem(Lcg& random, int type) {
  int start = random.next(kFrames);
  int end = start + 1 + random.next(60);
  std::string element = cat("e", std::to_string(random.next(kElements)));
  nlohmann::json item = {{"type", type}, {"frame", start}, {"endFrame", end}, {"elementId", element}};
  if (type == 2) {
    item["positions"] = {pose(random), pose(random)};
    item["rotations"] = {"0,0,0,1", "0,0.7071068,0,0.7071068"};
  } else if (type == 58) {
    item["targetId"] = cat("e", std::to_string(random.next(kElements)));
  }
  return item;
}

std::string syntheticDocument() {
  Lcg random;
  nlohmann::json doc = {{"totalFrame", kFrames}, {"elements", nlohmann::json::array()}, {"behaviors", nlohmann::json::array()}};
  for (int i = 0; i < kElements; ++i)
    doc["elements"].push_back({{"type", 3}, {"id", cat("e", std::to_string(i))}, {"url", cat("props/p", std::to_string(i), ".ab")},
                               {"name", cat("prop", std::to_string(i))}, {"position", pose(random)}});
  const int mix[] = {9, 9, 1, 6, 7, 2, 2, 58};
  int made = 0;
  while (made < kBehaviors) {
    if (made % 50 == 49 && made + 3 <= kBehaviors) {   // a composite of three every 50 behaviours
      nlohmann::json group = {{"type", 99}, {"subBehaviors", nlohmann::json::array()}};
      for (int k = 0; k < 3; ++k) group["subBehaviors"].push_back(behaviorItem(random, mix[random.next(8)]));
      doc["behaviors"].push_back(group);
      made += 3;
    } else {
      doc["behaviors"].push_back(behaviorItem(random, mix[random.next(8)]));
      ++made;
    }
  }
  return doc.dump();
}

const std::string& documentText() {
  static const std::string text = syntheticDocument();
  return text;
}

/// One write the played frames make on a prop's object: its active flag, or its pose.
struct Write {
  engine::SceneObject* object = nullptr;
  bool pose = false;   // false: the active flag
  bool active = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The writes of a pass: those of the jump to frame 0, then those of each played frame.
using PassWrites = std::vector<std::vector<Write>>;

/// A prop whose object is an empty scene object made at once, in place of a
/// package. While `record` is set, every SetActive the behaviours make is
/// listed there.
class BenchProp : public ObjectElement {
 public:
  explicit BenchProp(std::string elementId) : ObjectElement(std::move(elementId)) {}
  int GetElementType() const override { return static_cast<int>(ElementType::Props); }
  std::string LayerName() const override { return "Default"; }
  void Load(int, CompleteCallback done, ProgressCallback) override {
    SetSceneObject(&engine::Engine::current().createObject(id));
    state = ElementState::Loaded;
    if (done) done(*this);
  }
  void SetActive(bool active) override {
    if (record) record->push_back({GetSceneObject(), false, active});
    ObjectElement::SetActive(active);
  }

  std::vector<Write>* record = nullptr;
};

/// The document built, its props swapped for BenchProps, loaded and refreshed once.
struct Player {
  engine::Engine eng;
  std::unique_ptr<CoursewareTimeline> timeline;
  std::vector<BenchProp*> props;

  Player() {
    timeline = std::move(CoursewareDocument::FromText(documentText()).timeline);
    for (auto& element : timeline->elements) {
      auto prop = std::make_unique<BenchProp>(element->id);
      auto* source = dynamic_cast<ObjectElement*>(element.get());
      if (source) prop->Position = source->Position;
      props.push_back(prop.get());
      element = std::move(prop);
    }
    timeline->LoadElements(0);
    timeline->RefreshInit();
  }

  /// One pass as the benchmark plays it: back to frame 0, then every frame played.
  void playPass() {
    timeline->Rewind();
    timeline->RefreshDrag();
    for (int f = 0; f < kFrames; ++f) {
      timeline->StepFrame(false);
      timeline->RefreshPlay(RefreshState::Play);
    }
  }

  /// The writes of one pass. The active flags are listed as SetActive is
  /// called. A pose is always written whole (ObjectElement::SetPose), so the
  /// props are moved to a place no document uses before each step and every
  /// prop found elsewhere afterwards was written; the others get their pose back.
  PassWrites recordPass() {
    playPass();   // from here on every pass starts from the same state
    PassWrites writes;
    auto step = [&](auto&& refresh) {
      const glm::vec3 unused(-1.0e9f);
      std::vector<Write> frame;
      std::vector<std::pair<glm::vec3, glm::quat>> before;
      for (BenchProp* prop : props) {
        engine::Transform& t = prop->GetSceneObject()->transform();
        before.emplace_back(t.position(), t.rotation());
        t.setPosition(unused);
        prop->record = &frame;
      }
      refresh();
      for (std::size_t i = 0; i < props.size(); ++i) {
        props[i]->record = nullptr;
        engine::SceneObject* object = props[i]->GetSceneObject();
        engine::Transform& t = object->transform();
        if (t.position() != unused) {
          frame.push_back({object, true, false, t.position(), t.rotation()});
        } else {
          t.setPosition(before[i].first);
          t.setRotation(before[i].second);
        }
      }
      writes.push_back(std::move(frame));
    };
    timeline->Rewind();
    step([&] { timeline->RefreshDrag(); });
    for (int f = 0; f < kFrames; ++f) {
      timeline->StepFrame(false);
      step([&] { timeline->RefreshPlay(RefreshState::Play); });
    }
    return writes;
  }
};

void BM_Build(benchmark::State& state) {
  engine::Engine eng;
  for (auto _ : state) {
    auto result = CoursewareDocument::FromText(documentText());
    benchmark::DoNotOptimize(result.timeline.get());
  }
  state.counters["behaviors"] = kBehaviors;
}

void BM_FloorParse(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(documentText());
    benchmark::DoNotOptimize(doc.size());
  }
}

void BM_Play600Frames(benchmark::State& state) {
  Player player;
  player.playPass();   // each timed pass then starts where the floor's recorded pass did
  CoursewareTimeline& timeline = *player.timeline;
  std::size_t active = 0;
  for (auto _ : state) {
    timeline.Rewind();
    timeline.RefreshDrag();
    for (int f = 0; f < kFrames; ++f) {
      timeline.StepFrame(false);
      timeline.RefreshPlay(RefreshState::Play);
      active += timeline.GetActiveBehaviors().size();
    }
  }
  benchmark::DoNotOptimize(active);
  state.counters["frames"] = kFrames;
}

void BM_FloorWrites600Frames(benchmark::State& state) {
  Player player;
  const PassWrites writes = player.recordPass();
  std::size_t count = 0;
  for (const auto& frame : writes) count += frame.size();
  for (auto _ : state) {
    for (const auto& frame : writes)
      for (const Write& write : frame) {
        if (write.pose) {
          write.object->transform().setPosition(write.position);
          write.object->transform().setRotation(write.rotation);
        } else if (write.object->activeSelf() != write.active) {
          write.object->setActive(write.active);
        }
      }
    benchmark::ClobberMemory();
  }
  state.counters["writes"] = static_cast<double>(count);
}

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Play600Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWrites600Frames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_Build", "BM_FloorParse", "build of 500 elements, 5000 behaviours",
                      "floor (JSON parse of the same text)");
  reporter.printRatio("BM_Play600Frames", "BM_FloorWrites600Frames", "played frame",
                      "floor (plain loop of the same flag and pose writes)", kFrames);
  return 0;
}
