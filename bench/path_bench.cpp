// Cost of the road lookups of a course scene, on a baked road of 10,000
// vertices (a winding road, one unit between vertices, a key point every
// 500 vertices):
// - the search a vehicle runs before each roam (the closest road place to a
//   world point over every segment, then the walk to the next key point more
//   than 20 ahead), against a plain loop of the same arithmetic over the
//   same vertices held in bare arrays;
// - one engine frame with 100 followers stepping along the road (each a
//   fraction-to-vertices search, the blend of point and rotation and the
//   move of its object), against a plain loop of the same lookups over the
//   same vertices and against the same engine frame without followers.
// Prints the time of each and the ratios; the machines are shared, so the
// ratios are the figures to compare.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "world/path/QzFollower.h"
#include "world/path/QzPathVo.h"

namespace {

constexpr int kVertices = 10000;
constexpr int kKeyEvery = 500;
constexpr int kFollowers = 100;
constexpr int kQueries = 64;
constexpr float kMinMove = 20.0f;

glm::vec3 roadPoint(int i) {
  const float s = static_cast<float>(i);
  return {30.0f * std::sin(s * 0.01f), 0.0f, s * 0.9f};
}

std::shared_ptr<const QzPath::QzPathVo> makeRoad() {
  auto path = std::make_shared<QzPath::QzPathVo>();
  path->points.resize(kVertices);
  float cumulative = 0.0f;
  for (int i = 0; i < kVertices; ++i) {
    QzPath::WayPoint& p = path->points[i];
    p.position = roadPoint(i);
    if (i > 0) cumulative += glm::length(p.position - path->points[i - 1].position);
    p.cumulativeLengthAtEachVertex = cumulative;
    p.tangent = glm::normalize(roadPoint(i + 1) - roadPoint(i));
    p.isKeyPoint = i % kKeyEvery == kKeyEvery / 2;
  }
  path->length = cumulative;
  for (auto& p : path->points) p.time = p.cumulativeLengthAtEachVertex / cumulative;
  return path;
}

// World points beside the road, spread along it.
std::vector<glm::vec3> queries() {
  std::vector<glm::vec3> out;
  for (int q = 0; q < kQueries; ++q) out.push_back(roadPoint((q * 157) % kVertices) + glm::vec3(2.0f, 1.0f, 0.0f));
  return out;
}

void BM_NextKeyPointSearch(benchmark::State& state) {
  auto path = makeRoad();
  auto points = queries();
  int q = 0;
  for (auto _ : state) {
    const QzPath::WayPoint* target = nullptr;
    float d = path->GetMoveDistanceToNextKeyPoint(points[q], kMinMove, target);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(target);
    q = (q + 1) % kQueries;
  }
}

// The same search over bare arrays.
void BM_FloorPlainSearch(benchmark::State& state) {
  auto path = makeRoad();
  std::vector<glm::vec3> position;
  std::vector<float> cum;
  std::vector<char> key;
  for (const auto& p : path->points) {
    position.push_back(p.position);
    cum.push_back(p.cumulativeLengthAtEachVertex);
    key.push_back(p.isKeyPoint);
  }
  auto points = queries();
  const int n = kVertices;
  int q = 0;
  for (auto _ : state) {
    const glm::vec3 w = points[q];
    float best = INFINITY, share = 0.0f;
    int prev = 0;
    for (int i = 0; i + 1 < n; ++i) {
      const glm::vec3 d = position[i + 1] - position[i];
      const float dd = glm::dot(d, d);
      const float f = dd == 0.0f ? 0.0f : std::clamp(glm::dot(w - position[i], d) / dd, 0.0f, 1.0f);
      const glm::vec3 c = position[i] + d * f;
      const float s = glm::dot(c - w, c - w);
      if (s < best) {
        best = s;
        prev = i;
        share = f;
      }
    }
    int next = prev + 1;
    float distance = cum[next] - (cum[prev] + (cum[next] - cum[prev]) * share);
    while (!(distance > kMinMove && key[next])) {
      const float c = cum[next];
      next = (next + 1) % n;
      if (next != 0) distance += cum[next] - c;
    }
    benchmark::DoNotOptimize(distance);
    benchmark::DoNotOptimize(next);
    q = (q + 1) % kQueries;
  }
}

class BenchFollower : public QzPath::QzFollower {
 public:
  void CompletedMove(bool) override { remainingDistance = 1e6f; }

 protected:
  void onUpdate() override {
    if (remainingDistance > 0) Move();
  }
};

void BM_FollowersFrame(benchmark::State& state) {
  engine::Engine eng;
  auto path = makeRoad();
  for (int i = 0; i < kFollowers; ++i) {
    auto& follower = eng.createObject("Follower").addComponent<BenchFollower>();
    follower.SetPath(path, 15.0f);
    follower.SetPositionOnPath(path->length * static_cast<float>(i) / kFollowers);
    follower.remainingDistance = 1e6f;
  }
  eng.runFrames(2);
  for (auto _ : state) eng.step();
  state.counters["followers"] = kFollowers;
}

void BM_FloorEmptyFrame(benchmark::State& state) {
  engine::Engine eng;
  eng.runFrames(2);
  for (auto _ : state) eng.step();
}

// The followers' lookups laid out plainly: per follower and frame the search
// for the two vertices around its fraction, the blend of position, tangent and
// normal, and the rotation from them.
void BM_FloorPlainFollowers(benchmark::State& state) {
  auto path = makeRoad();
  std::vector<float> time;
  std::vector<glm::vec3> position, tangent, normal;
  for (const auto& p : path->points) {
    time.push_back(p.time);
    position.push_back(p.position);
    tangent.push_back(p.tangent);
    normal.push_back(p.normal);
  }
  std::vector<float> travelled(kFollowers);
  for (int i = 0; i < kFollowers; ++i) travelled[i] = path->length * static_cast<float>(i) / kFollowers;
  std::vector<glm::vec3> outPosition(kFollowers);
  std::vector<glm::quat> outRotation(kFollowers);
  const float step = 15.0f / 30.0f;
  const float length = path->length;
  for (auto _ : state) {
    for (int f = 0; f < kFollowers; ++f) {
      travelled[f] += step;
      const float t = std::fmod(travelled[f] / length, 1.0f);
      int hi = kVertices - 1, lo = 0;
      int mid = static_cast<int>(std::nearbyint(t * static_cast<float>(hi)));
      do {
        if (t <= time[mid]) hi = mid; else lo = mid;
        mid = (lo + hi) / 2;
      } while (hi - lo > 1);
      const float span = time[hi] - time[lo];
      const float s = span == 0.0f ? 0.0f : std::clamp((t - time[lo]) / span, 0.0f, 1.0f);
      outPosition[f] = glm::mix(position[lo], position[hi], s);
      outRotation[f] = engine::lookRotation(glm::mix(tangent[lo], tangent[hi], s), glm::mix(normal[lo], normal[hi], s));
    }
    benchmark::DoNotOptimize(outPosition.data());
    benchmark::DoNotOptimize(outRotation.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_NextKeyPointSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorPlainSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowersFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorPlainFollowers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorEmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_NextKeyPointSearch", "BM_FloorPlainSearch", "next key point on a 10,000-vertex road",
                      "floor (plain loop over the same vertices)");
  reporter.printRatio("BM_FollowersFrame", "BM_FloorPlainFollowers", "frame with 100 followers stepping",
                      "floor (plain loop of the same lookups)");
  reporter.printRatio("BM_FollowersFrame", "BM_FloorEmptyFrame", "frame with 100 followers stepping",
                      "floor (the same frame, no follower)");
  return 0;
}
