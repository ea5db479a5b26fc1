/*
 * Reads a road from a package's JSON and answers questions about places on it. The readers throw
 * ValueFormatError on a wrong shape, and FromPackage turns that into a log entry and null. A
 * distance is divided by the road length to a fraction, CalculatePercentOnPathData finds the two
 * vertices around it by their time, and the getters blend between those two. The search needs
 * times that do not fall from vertex to vertex. The way from a world point to a key point starts
 * from the closest segment instead and then walks the vertices by their cumulative lengths.
 */
#include "world/path/QzPathVo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/utils/UtilsText.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/PoseMath.h"

namespace QzPath {

namespace {

[[noreturn]] void fail(const std::string& where, const char* expected) {
  throw ValueFormatError("'" + where + "' is not " + expected);
}

float readNumber(const nlohmann::json& value, const std::string& where) {
  if (!value.is_number()) fail(where, "a number");
  // Packages are untrusted: a double beyond the float range would not convert.
  const double d = value.get<double>();
  // Written as a negated test so that NaN fails too, since every ordered comparison with NaN is
  // false.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) fail(where, "a number in range");
  return static_cast<float>(d);
}

glm::vec3 readVector(const nlohmann::json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 3) fail(where, "three numbers");
  return {readNumber(value[0], where), readNumber(value[1], where), readNumber(value[2], where)};
}

std::vector<glm::vec3> readVectors(const nlohmann::json& value, const std::string& where) {
  if (!value.is_array()) fail(where, "a list");
  std::vector<glm::vec3> out;
  out.reserve(value.size());
  for (const auto& element : value) out.push_back(readVector(element, where));
  return out;
}

// Calls `read` with the value under `key` unless it is missing or null, so
// that the field keeps its default then.
template <class Read>
void field(const nlohmann::json& object, const char* key, Read&& read) {
  // The key is passed on as the name for error messages: text under "length" fails as "'length' is
  // not a number".
  auto it = object.find(key);
  if (it != object.end() && !it->is_null()) read(*it, std::string(key));
}

WayPoint readWayPoint(const nlohmann::json& value) {
  if (!value.is_object()) fail("points", "a list of objects");
  WayPoint point;
  field(value, "position", [&](const auto& v, const auto& k) { point.position = readVector(v, k); });
  field(value, "tangent", [&](const auto& v, const auto& k) { point.tangent = readVector(v, k); });
  field(value, "normal", [&](const auto& v, const auto& k) { point.normal = readVector(v, k); });
  field(value, "isKeyPoint", [&](const auto& v, const auto& k) {
    if (!v.is_boolean()) fail(k, "true or false");
    point.isKeyPoint = v.template get<bool>();
  });
  field(value, "time", [&](const auto& v, const auto& k) { point.time = readNumber(v, k); });
  field(value, "cumulativeLengthAtEachVertex",
        [&](const auto& v, const auto& k) { point.cumulativeLengthAtEachVertex = readNumber(v, k); });
  field(value, "spawnPositions", [&](const auto& v, const auto& k) { point.spawnPositions = readVectors(v, k); });
  field(value, "spawnEulerAngles", [&](const auto& v, const auto& k) { point.spawnEulerAngles = readVectors(v, k); });
  return point;
}

// Fraction t brought into [0, 1] as the instruction says.
float wrapFraction(float t, EndOfPathInstruction instruction) {
  switch (instruction) {
    case EndOfPathInstruction::Stop:
      return std::clamp(t, 0.0f, 1.0f);
    case EndOfPathInstruction::Reverse: {
      // Fractions 0 to 1 run forward and 1 to 2 run back. For t = 1.25, r is 1.25 and the result
      // 0.75; for t = -0.25, the floor is -1, r is 1.75 and the result 0.25.
      float r = t - std::floor(t / 2.0f) * 2.0f;   // into [0, 2)
      r = std::clamp(r, 0.0f, 2.0f);
      return 1.0f - std::fabs(r - 1.0f);
    }
    case EndOfPathInstruction::Loop:
    default:
      // fmod keeps the sign of its first argument, so a negative fraction is lifted to 0 or above
      // first: -0.25 becomes 0.75. An exact 1 becomes 0, so the full road length reads as the
      // start.
      if (t < 0.0f) t += std::ceil(std::fabs(t));
      return std::fmod(t, 1.0f);
  }
}

}  // namespace

QzPathVo QzPathVo::FromJson(const nlohmann::json& value) {
  if (!value.is_object()) fail("road", "an object");
  QzPathVo path;
  field(value, "isClosedLoop", [&](const auto& v, const auto& k) {
    if (!v.is_boolean()) fail(k, "true or false");
    path.isClosedLoop = v.template get<bool>();
  });
  field(value, "length", [&](const auto& v, const auto& k) { path.length = readNumber(v, k); });
  field(value, "points", [&](const auto& v, const auto& k) {
    if (!v.is_array()) fail(k, "a list");
    path.points.reserve(v.size());
    for (const auto& element : v) path.points.push_back(readWayPoint(element));
  });
  return path;
}

std::shared_ptr<QzPathVo> QzPathVo::FromPackage(const engine::ContentPackage& package) {
  auto assets = package.assetsOfClass("QzPathVo");
  if (assets.empty()) {
    core::Log::error("[QzPathVo] the package holds no road");
    return nullptr;
  }
  const std::string& name = assets.front()->name;
  auto json = package.json(name);
  if (!json) {
    core::Log::error(core::format("[QzPathVo] the road '{0}' cannot be read", name));
    return nullptr;
  }
  try {
    return std::make_shared<QzPathVo>(FromJson(*json));
  } catch (const ValueFormatError& e) {
    core::Log::error(core::format("[QzPathVo] the road '{0}' is damaged: {1}", name, e.what()));
    return nullptr;
  }
}

TimeOnPathData QzPathVo::CalculatePercentOnPathData(float t, EndOfPathInstruction instruction) const {
  TimeOnPathData data;
  const int n = NumPoints();
  // Both indices are 0 here although there is no vertex 0, so a caller must check for an empty
  // road before it uses them.
  if (n == 0) return data;
  // A road of length 0 turns every distance into 0/0 or x/0; its vertices all
  // stand at the start, and the search below must not round a NaN.
  if (!std::isfinite(t)) t = 0.0f;
  t = wrapFraction(t, instruction);
  if (!std::isfinite(t)) t = 0.0f;

  int hi = n - 1;
  int lo = 0;
  // The first probe is the vertex nearest to t on an even spread, halves to
  // even; the later ones halve the range.
  int mid = static_cast<int>(std::nearbyint(t * static_cast<float>(hi)));
  mid = std::clamp(mid, 0, hi);
  // Narrows lo and hi until they are neighbours or the same vertex. With times 0, 0.25, 0.5, 1 and
  // t = 0.3, the first probe is vertex 1 (0.9 rounded), which sets lo to 1; the next is vertex 2,
  // which sets hi to 2. The share is then (0.3 - 0.25) / 0.25 = 0.2.
  do {
    if (t <= points[mid].time)
      hi = mid;
    else
      lo = mid;
    mid = (lo + hi) / 2;
  } while (hi - lo > 1);

  data.prevIndex = lo;
  data.nextIndex = hi;
  const float span = points[hi].time - points[lo].time;
  // The span is 0 when both indices meet, as for t = 0 on a road whose first probe is vertex 0, or
  // when two vertices share a time. The clamp keeps a fraction outside the two times from reaching
  // beyond the segment.
  data.percentBetweenIndices = span == 0.0f ? 0.0f : std::clamp((t - points[lo].time) / span, 0.0f, 1.0f);
  if (std::isnan(data.percentBetweenIndices)) data.percentBetweenIndices = 0.0f;
  return data;
}

glm::vec3 QzPathVo::GetPositionAtTime(float t, EndOfPathInstruction instruction) const {
  if (points.empty()) return glm::vec3(0.0f);
  const TimeOnPathData data = CalculatePercentOnPathData(t, instruction);
  return glm::mix(points[data.prevIndex].position, points[data.nextIndex].position, data.percentBetweenIndices);
}

glm::quat QzPathVo::GetRotation(float t, EndOfPathInstruction instruction) const {
  if (points.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const TimeOnPathData data = CalculatePercentOnPathData(t, instruction);
  const WayPoint& a = points[data.prevIndex];
  const WayPoint& b = points[data.nextIndex];
  const float s = data.percentBetweenIndices;
  // The directions are blended and one rotation is built from them, rather than blending two
  // rotations. The blended vectors are generally shorter than unit length and go to lookRotation
  // as they are.
  return engine::lookRotation(glm::mix(a.tangent, b.tangent, s), glm::mix(a.normal, b.normal, s));
}

glm::vec3 QzPathVo::GetPointAtDistance(float dst, EndOfPathInstruction instruction) const {
  // With a length of 100, distance 250 gives 2.5, which Loop turns into 0.5. A length of 0 gives
  // infinity or NaN, which the search reads as the start.
  return GetPositionAtTime(dst / length, instruction);
}

glm::quat QzPathVo::GetRotationAtDistance(float dst, EndOfPathInstruction instruction) const {
  return GetRotation(dst / length, instruction);
}

glm::vec3 QzPathVo::GetEulerAnglesAtDistance(float dst, EndOfPathInstruction instruction) const {
  return engine::eulerFromQuat(GetRotationAtDistance(dst, instruction));
}

glm::vec3 QzPathVo::ClosestPointOnLineSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = b - a;
  const float squared = glm::dot(d, d);
  if (squared == 0.0f) return a;
  // Projects p onto the line and clamps the share to the segment. For a = (0,0,0), b = (10,0,0)
  // and p = (4,3,0) the share is 40 / 100 = 0.4 and the point (4,0,0); a p behind a gives a
  // itself.
  return a + d * std::clamp(glm::dot(p - a, d) / squared, 0.0f, 1.0f);
}

TimeOnPathData QzPathVo::CalculateClosestPointOnPathData(const glm::vec3& worldPoint) const {
  TimeOnPathData data;
  const int n = NumPoints();
  float best = INFINITY;
  glm::vec3 bestPoint(0.0f);
  for (int i = 0; i < n; ++i) {
    int j = i + 1;
    if (j >= n) {
      // Only a closed road has the segment from the last vertex back to the first.
      if (!isClosedLoop) break;
      j = 0;
    }
    const glm::vec3 closest = ClosestPointOnLineSegment(worldPoint, points[i].position, points[j].position);
    const glm::vec3 offset = closest - worldPoint;
    const float squared = glm::dot(offset, offset);
    if (squared < best) {
      best = squared;
      bestPoint = closest;
      data.prevIndex = i;
      data.nextIndex = j;
    }
  }
  // No segment gave a finite distance, as on an open road with a single vertex; both indices and
  // the share stay 0.
  if (best == INFINITY) return data;
  // Two coinciding vertices make a segment of length 0, whose only point is
  // its start: the share is 0 there, not 0/0.
  const float segment = glm::length(points[data.nextIndex].position - points[data.prevIndex].position);
  data.percentBetweenIndices =
      segment == 0.0f ? 0.0f : glm::length(bestPoint - points[data.prevIndex].position) / segment;
  return data;
}

float QzPathVo::GetMoveDistanceToNextKeyPoint(const glm::vec3& worldPoint, float minMoveDistance,
                                              const WayPoint*& targetWayPoint) const {
  targetWayPoint = nullptr;
  const int n = NumPoints();
  // This also catches an empty road, since none_of is true for an empty range. The indexing and
  // the remainder by n below rely on that, and the walk relies on there being a key point to find.
  if (std::none_of(points.begin(), points.end(), [](const WayPoint& p) { return p.isKeyPoint; })) {
    core::Log::error("[QzPathVo] GetMoveDistanceToNextKeyPoint: the road has no key point, the move is 0");
    return 0.0f;
  }
  const TimeOnPathData place = CalculateClosestPointOnPathData(worldPoint);
  int next = place.nextIndex;
  const float prevLength = points[place.prevIndex].cumulativeLengthAtEachVertex;
  const float nextLength = points[next].cumulativeLengthAtEachVertex;
  // What is left of the current segment: between vertices at 10 and 20 with a share of 0.3 the
  // place is 13, so 7 remain.
  float distance = nextLength - (prevLength + (nextLength - prevLength) * place.percentBetweenIndices);

  // Each lap over the vertices must add length, or the minimum is never
  // passed (coinciding vertices, or a distance so large that a lap is lost in rounding).
  float lapStart = distance;
  int steps = 0;
  for (;;) {
    // The walk may pass key points that are too near and go round more than once. With vertices at
    // 0, 10 and 20, only the middle one a key point, a start 4 before it and a minimum of 15, the
    // distance goes 4, 14, 14, 24 and the result is 24, more than the road's length.
    if (distance > minMoveDistance && points[next].isKeyPoint) {
      targetWayPoint = &points[next];
      return distance;
    }
    const float c = points[next].cumulativeLengthAtEachVertex;
    next = (next + 1) % n;
    // The step from the last vertex back to the first adds nothing: a
    // follower's distance wraps there.
    if (next != 0) distance += points[next].cumulativeLengthAtEachVertex - c;
    if (++steps == n) {
      // The negated test also ends the walk when the distance has become NaN. As long as laps add
      // length, the minimum is passed at some point and the next key point ends the walk.
      if (!(distance > lapStart)) {
        core::Log::error(core::format(
            "[QzPathVo] GetMoveDistanceToNextKeyPoint: a lap of the road adds no length towards {0}, the move is 0",
            minMoveDistance));
        return 0.0f;
      }
      lapStart = distance;
      steps = 0;
    }
  }
}

const WayPoint* QzPathVo::RandomKeyPoint() const {
  // Every vertex draws a key and the key point of the smallest key wins (the
  // earlier vertex on a tie), as ordering the vertices by their keys would pick.
  const WayPoint* chosen = nullptr;
  double chosenKey = 0.0;
  for (const WayPoint& point : points) {
    // Drawn before the key point test, so a call takes one number per vertex from the shared
    // generator, however many key points there are.
    const double key = Utils::getRandom(0.0, 1.0);
    if (point.isKeyPoint && (!chosen || key < chosenKey)) {
      chosen = &point;
      chosenKey = key;
    }
  }
  return chosen;
}

}  // namespace QzPath
