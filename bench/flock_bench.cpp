// Cost of the bird flocks: 10 flocks of 50 birds (the default flock) flying
// for 600 frames through the engine, against a plain loop doing the same
// steering per bird and frame (waypoint check and new waypoints, the turn
// towards the waypoint, the speed change, the move and the body tilt) on
// plain structs. Prints the time per frame of each and their ratio; the
// machines are shared, so the ratio is the figure to compare.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/loader/ResourcesLoadManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/MD5Util.h"
#include "support/PackageBuilder.h"
#include "world/flock/FlockRandom.h"
#include "world/flock/SimpleFlockController.h"

namespace {

constexpr int kFlocks = 10;
constexpr int kBirds = 50;
constexpr int kFrames = 600;
// Used by the plain loop alone; eng.step() takes no time argument. At this step 600 frames are 20
// seconds of flight.
constexpr float kDt = 1.0f / 30.0f;

// The template's animator refers to its controller by name, so "crow_controller" must stay the
// same in both entries.
std::string crowPackage() {
  PackageBuilder builder;
  builder.add("crow", "template", "crow.template.json",
              R"({"name": "crow", "animator": {"controller": "crow_controller"}, "children": [{"name": "Body"}]})")
      .add("crow_controller", "controller", "crow_controller.controller.json",
           R"({"layers": [{"states": [{"name": "fly", "length": 1.0}, {"name": "glide", "length": 2.0}]}]})");
  return builder.build();
}

void BM_FlocksFrames(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "flock-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here `folder` holds the real path.
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    // This path gives both the file's hashed name and the leading bytes written before the
    // package, so the two must come from the same string. The block closes the stream, and so
    // flushes the file, before the engine starts.
    const std::string path = "flock/crow.ab";
    const auto junk = engine::ContentPackage::bundleJunk(path);
    std::filesystem::create_directories(folder + "/encrypt");
    std::ofstream out(folder + "/encrypt/" + MD5Util::MD5Encrypt(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(junk.data()), static_cast<std::streamsize>(junk.size()));
    out << crowPackage();
  }
  {
    // The inner scope destroys the engine before the data path is reset and the folder deleted.
    engine::Engine eng;
    engine::AppEnvironment::setPersistentDataPath(folder);
    // The .invalid domain is reserved and never resolves, so the package has to come from the
    // folder written above.
    Vesk::Loader::ResourcesLoadManager::SetAssetRootUrl("http://store.invalid/");
    FlockRandom::Seed(1);
    std::vector<SimpleFlockController*> flocks;
    for (int f = 0; f < kFlocks; ++f) {
      auto& object = eng.createObject("Flock");
      // Centres 40 apart at height 30, repeated by the plain loop's waypoint.
      object.transform().setPosition({f * 40.0f, 30.0f, 0.0f});
      flocks.push_back(&object.addComponent<SimpleFlockController>());
    }
    // Waits until each flock has all its birds, keeping loading and spawning out of the timing.
    const bool flying = eng.runUntil(
        [&] {
          for (auto* f : flocks)
            if (f->_activeChildren < kBirds) return false;
          return true;
        },
        600);
    if (!flying) state.SkipWithError("the flocks did not load");
    for (auto _ : state)
      for (int i = 0; i < kFrames; ++i) eng.step();
    state.counters["birds"] = kFlocks * kBirds;
  }
  engine::AppEnvironment::setPersistentDataPath("");
  std::filesystem::remove_all(folder);
}

// The birds' steering on plain structs, with the same random draws.
struct PlainBird {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 wayPoint{0.0f};
  float speed = 6, targetSpeed = 8, damping = 1.5f, stuck = 0, modelPitch = 0;
};

// The shortest signed turn in degrees, above -180 and up to 180. From 350 to 10 the difference is
// -340, which becomes 20; from 0 to 190 it becomes -170.
float deltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

void BM_FloorPlainSteering(benchmark::State& state) {
  std::mt19937 random(1);
  auto range = [&random](float min, float max) {
    // Divides by the generator's largest value, so both ends can occur: for range(6, 10) a draw of
    // 0 gives 6 and the largest gives 10.
    return min + (max - min) * static_cast<float>(static_cast<double>(random()) / 4294967295.0);
  };
  std::vector<glm::vec3> centres;
  std::vector<PlainBird> birds(kFlocks * kBirds);
  auto waypoint = [&](int flock) {
    const float x = range(-10, 10), z = range(-10, 10), y = range(-5, 5);
    return glm::vec3(flock * 40.0f, 30.0f, 0.0f) + glm::vec3(x, y, z);
  };
  auto wander = [&](PlainBird& b, int flock) {
    b.damping = range(1, 2);
    b.targetSpeed = range(6, 10);
    b.wayPoint = waypoint(flock);
    // About half the time two further numbers are drawn; DoNotOptimize keeps that unused result
    // from being removed.
    if (range(0, 1) < 0.5f) benchmark::DoNotOptimize(random() % 2 + range(0.5f, 1.5f));
  };
  for (int i = 0; i < kFlocks * kBirds; ++i) {
    // Integer division gives the flock: bird 120 belongs to flock 2.
    birds[i].position = waypoint(i / kBirds);
    wander(birds[i], i / kBirds);
  }
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      for (int i = 0; i < kFlocks * kBirds; ++i) {
        PlainBird& b = birds[i];
        // The reach grows by one unit for each second without arriving, so after 90 frames it is
        // 4. A bird circling its waypoint therefore gets there in the end.
        if (glm::distance(b.position, b.wayPoint) < 1.0f + b.stuck) {
          wander(b, i / kBirds);
          b.stuck = 0;
        } else {
          b.stuck += kDt;
        }
        const glm::vec3 d = b.wayPoint - b.position;
        // A zero vector has no direction to look along, so the turn is skipped. The factor is
        // capped at 1 so slerp cannot overshoot.
        if (b.targetSpeed > -1 && d != glm::vec3(0.0f))
          b.rotation = glm::slerp(b.rotation, engine::lookRotation(d), std::min(kDt * b.damping, 1.0f));
        // Closes about a twelfth of the gap each frame: from 6 towards 8 the first step gives
        // roughly 6.17.
        b.speed += (b.targetSpeed - b.speed) * std::min(kDt * 2.5f, 1.0f);
        // Moves along the bird's own forward axis after the turn, not straight at the waypoint, so
        // the path curves.
        b.position += (b.rotation * glm::vec3(0, 0, 1)) * (b.speed * kDt);
        const float pitch = engine::eulerFromQuat(b.rotation).x;
        // While climbing, the body eases towards cancelling the bird's pitch; otherwise it eases
        // back to level.
        const float target = b.wayPoint.y > b.position.y ? -pitch : 0.0f;
        b.modelPitch += deltaAngle(b.modelPitch, target) * std::min(kDt * 1.75f, 1.0f);
      }
      // Together with ClobberMemory this makes the compiler treat the birds as read after each
      // frame, so the writes stay.
      benchmark::DoNotOptimize(birds.data());
      benchmark::ClobberMemory();
    }
  }
  state.counters["birds"] = kFlocks * kBirds;
}

BENCHMARK(BM_FlocksFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPlainSteering)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  // One iteration plays 600 frames on both sides, hence kFrames as the divisor for a figure per
  // frame.
  reporter.printRatio("BM_FlocksFrames", "BM_FloorPlainSteering", "frame with 10 flocks of 50 birds",
                      "floor (plain loop of the same steering)", kFrames);
  return 0;
}
