// Roads: reading the data assets of tests/fixtures/roads, fractions and
// distances to road points and rotations, the closest road place to a world
// point, the road distance to the next key point and the random key point.
//
// straight_road runs along +z: vertices at z = 0, 10, 20, 30, 40 (times
// 0 .. 1 in quarters), key points at z = 10 and z = 30. square_loop is a
// closed 10 x 10 square baked with its first vertex repeated at the end.
// coinciding_vertices starts with two vertices at the origin.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "framework/utils/UtilsText.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Log.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/PoseMath.h"
#include "support/PackageBuilder.h"
#include "world/path/QzPathVo.h"

namespace {

using QzPath::EndOfPathInstruction;
using QzPath::QzPathVo;
using QzPath::TimeOnPathData;
using QzPath::WayPoint;

std::filesystem::path roads() {
  // Goes two folders up from this source file, so the fixtures need no copying next to the test
  // program. If __FILE__ is a relative path, the working directory decides whether they are found.
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "roads";
}

std::string fixtureText(const std::string& name) {
  // A file that does not open yields an empty string here rather than an error; road() then fails
  // in nlohmann::json::parse, which throws on empty input.
  std::ifstream in(roads() / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

QzPathVo road(const std::string& name) { return QzPathVo::FromJson(nlohmann::json::parse(fixtureText(name))); }

// A road built in place: one vertex per (position, time, cumulative length).
QzPathVo inlineRoad(std::vector<glm::vec3> positions, std::vector<float> times, bool closed = false) {
  QzPathVo path;
  // Only the flag is set: the way from the last vertex back to the first is not added to the
  // length, so the closed 10 x 10 square of four vertices gets 30 and not 40.
  path.isClosedLoop = closed;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    WayPoint point;
    point.position = positions[i];
    // The index is not checked, so times needs at least as many entries as positions.
    point.time = times[i];
    if (i > 0)
      point.cumulativeLengthAtEachVertex =
          path.points.back().cumulativeLengthAtEachVertex + glm::length(positions[i] - positions[i - 1]);
    // Pushed only once its length is known, because the sum above reads back() as the previous
    // vertex.
    path.points.push_back(point);
  }
  path.length = path.points.empty() ? 0.0f : path.points.back().cumulativeLengthAtEachVertex;
  return path;
}

void expectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << ", component " << i;
}

int indexOf(const QzPathVo& path, const WayPoint* point) {
  // The point must lie in this very path's vector, since subtracting pointers into different
  // arrays is undefined; a copy of the road has vertices of its own. Null becomes -1, so a missing
  // target shows up as a wrong index.
  return point ? static_cast<int>(point - path.points.data()) : -1;
}

TEST(RoadReading, FixturesCarryTheirVerticesKeyPointsAndSpawnData) {
  QzPathVo straight = road("straight_road.json");
  EXPECT_FALSE(straight.isClosedLoop);
  EXPECT_FLOAT_EQ(straight.length, 40.0f);
  ASSERT_EQ(straight.NumPoints(), 5);
  EXPECT_TRUE(straight.points[1].isKeyPoint);
  EXPECT_FALSE(straight.points[2].isKeyPoint);
  EXPECT_FLOAT_EQ(straight.points[3].time, 0.75f);
  EXPECT_FLOAT_EQ(straight.points[3].cumulativeLengthAtEachVertex, 30.0f);
  ASSERT_EQ(straight.points[3].spawnPositions.size(), 2u);
  ASSERT_EQ(straight.points[3].spawnEulerAngles.size(), 2u);
  expectNear(straight.points[3].spawnPositions[1], {2, 0, 35}, "spawn position");
  expectNear(straight.points[3].spawnEulerAngles[0], {0, 270, 0}, "spawn angles");

  EXPECT_TRUE(road("square_loop.json").isClosedLoop);
  EXPECT_EQ(road("coinciding_vertices.json").NumPoints(), 4);
  QzPathVo bare = road("no_key_points.json");
  for (const WayPoint& point : bare.points) {
    EXPECT_FALSE(point.isKeyPoint);
    EXPECT_TRUE(point.spawnPositions.empty());
  }
}

TEST(RoadReading, MissingKeysAndNullsKeepTheDefaults) {
  // Covers both ways of leaving a value out: length is null, while isClosedLoop and the point's
  // position and normal are absent.
  QzPathVo path = QzPathVo::FromJson(nlohmann::json::parse(R"({"length": null, "points": [{"time": 1}]})"));
  EXPECT_FALSE(path.isClosedLoop);
  EXPECT_EQ(path.length, 0.0f);
  ASSERT_EQ(path.NumPoints(), 1);
  expectNear(path.points[0].position, {0, 0, 0}, "position");
  expectNear(path.points[0].normal, {0, 1, 0}, "normal");
  EXPECT_FLOAT_EQ(path.points[0].time, 1.0f);
}

TEST(RoadReading, ValuesOfTheWrongShapeFailTheRead) {
  // The rows are valid JSON, so the exception has to come from FromJson(). A number does not pass
  // for a bool nor a string for a number, and 1e300 fits a double but not a float.
  const char* cases[] = {
      R"([])",
      R"({"points": {}})",
      R"({"points": [3]})",
      R"({"length": "40"})",
      R"({"isClosedLoop": 1})",
      R"({"points": [{"position": [1, 2]}]})",
      R"({"points": [{"tangent": [1, 2, "3"]}]})",
      R"({"points": [{"isKeyPoint": 1}]})",
      R"({"points": [{"time": "0.5"}]})",
      R"({"points": [{"cumulativeLengthAtEachVertex": 1e300}]})",
      R"({"points": [{"spawnPositions": [1, 2, 3]}]})",
      R"({"points": [{"spawnEulerAngles": {"x": 1}}]})",
  };
  for (const char* text : cases)
    EXPECT_THROW(QzPathVo::FromJson(nlohmann::json::parse(text)), ValueFormatError) << text;
}

TEST(RoadReading, ThePackageGivesItsFirstRoadAndLogsWhenItHasNone) {
  core::LogCapture log;
  const std::string other = R"({"length": 5, "points": []})";
  auto open = [](const PackageBuilder& builder) {
    auto bytes = builder.build();
    auto result = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_TRUE(result.ok()) << result.error;
    return result.package;
  };

  // The settings asset comes first and has a length of its own, but it is not added as a QzPathVo,
  // so it must be passed over. Of the two roads the first one added wins: length 40, not 5.
  PackageBuilder withRoads;
  withRoads.add("settings", "data", "settings.json", R"({"length": 99})")
      .add("park_road", "data", "park_road.json", fixtureText("straight_road.json"), "QzPathVo")
      .add("spare_road", "data", "spare_road.json", other, "QzPathVo");
  auto path = QzPathVo::FromPackage(*open(withRoads));
  ASSERT_TRUE(path);
  EXPECT_FLOAT_EQ(path->length, 40.0f);
  EXPECT_EQ(path->NumPoints(), 5);

  PackageBuilder withoutRoad;
  withoutRoad.add("settings", "data", "settings.json", R"({"length": 99})");
  EXPECT_FALSE(QzPathVo::FromPackage(*open(withoutRoad)));
  EXPECT_TRUE(log.containsPart("holds no road"));

  PackageBuilder damaged;
  // A time that is text makes FromJson() throw ValueFormatError; FromPackage() turns that into an
  // empty result and a log line naming the asset, so its caller handles damage like a package
  // without a road.
  damaged.add("park_road", "data", "park_road.json", R"({"points": [{"time": "late"}]})", "QzPathVo");
  EXPECT_FALSE(QzPathVo::FromPackage(*open(damaged)));
  EXPECT_TRUE(log.containsPart("'park_road' is damaged"));
}

TEST(RoadFractions, InstructionsBringFractionsOntoTheRoad) {
  const QzPathVo path = road("straight_road.json");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float t;
    EndOfPathInstruction instruction;
    float z;
    TimeOnPathData data;
  };
  // Here z is the fraction times 40. Loop drops whole laps: 2.6 becomes 0.6, which is z 24 and
  // (0.6 - 0.5) / 0.25 = 0.4 of segment 2-3, while 1.0 becomes the start. Stop clamps to 0 or 1.
  // Reverse runs back and forth: 1.25 becomes 0.75 and 2.1 becomes 0.1. A fraction exactly on a
  // vertex after the first belongs to the segment before it, with share 1.
  const Case cases[] = {
      {-0.25f, EndOfPathInstruction::Loop, 30, {2, 3, 1.0f}},
      {1.0f, EndOfPathInstruction::Loop, 0, {0, 0, 0.0f}},
      {2.6f, EndOfPathInstruction::Loop, 24, {2, 3, 0.4f}},
      {-1.75f, EndOfPathInstruction::Loop, 10, {0, 1, 1.0f}},
      {1.5f, EndOfPathInstruction::Stop, 40, {3, 4, 1.0f}},
      {-0.5f, EndOfPathInstruction::Stop, 0, {0, 0, 0.0f}},
      {1.25f, EndOfPathInstruction::Reverse, 30, {2, 3, 1.0f}},
      {-0.25f, EndOfPathInstruction::Reverse, 10, {0, 1, 1.0f}},
      {2.1f, EndOfPathInstruction::Reverse, 4, {0, 1, 0.4f}},
      // The first vertex against itself: equal times give the share 0, not 0/0.
      {0.0f, EndOfPathInstruction::Loop, 0, {0, 0, 0.0f}},
      {0.6f, EndOfPathInstruction::Stop, 24, {2, 3, 0.4f}},
      // A road of length 0 turns every distance into a fraction that is not finite.
      {nan, EndOfPathInstruction::Loop, 0, {0, 0, 0.0f}},
      {std::numeric_limits<float>::infinity(), EndOfPathInstruction::Reverse, 0, {0, 0, 0.0f}},
  };
  for (const Case& c : cases) {
    const std::string what = "t " + std::to_string(c.t) + " instruction " + std::to_string(int(c.instruction));
    TimeOnPathData data = path.CalculatePercentOnPathData(c.t, c.instruction);
    EXPECT_EQ(data.prevIndex, c.data.prevIndex) << what;
    EXPECT_EQ(data.nextIndex, c.data.nextIndex) << what;
    EXPECT_NEAR(data.percentBetweenIndices, c.data.percentBetweenIndices, 1e-4f) << what;
    expectNear(path.GetPositionAtTime(c.t, c.instruction), {0, 0, c.z}, what);
  }
  // Distances are fractions of the length.
  expectNear(path.GetPointAtDistance(-10.0f, EndOfPathInstruction::Loop), {0, 0, 30}, "distance -10");
  // 45 / 40 is 1.125; looping leaves 0.125 of 40, which is 5.
  expectNear(path.GetPointAtDistance(45.0f, EndOfPathInstruction::Loop), {0, 0, 5}, "distance 45");
}

TEST(RoadFractions, TheFirstProbeIsTheNearestVertexWithHalvesToEven) {
  // A piece of road whose first vertex lies past the fraction asked for: the
  // first probe alone decides whether the search stops on vertex 0 or 0-1.
  const QzPathVo piece = inlineRoad({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}, {0.5f, 0.6f, 0.7f, 0.8f, 0.9f});
  struct Case {
    float t;   // t x 4 is the first probe before rounding
    int nextIndex;
  };
  // 0.1 x 4 = 0.4 probes vertex 0 and 0.15 x 4 = 0.6 probes vertex 1. 0.125 x 4 is exactly 0.5,
  // which goes to the even 0; rounding halves up would probe 1 and change the result to 0-1. 0.125
  // and 0.375 are exact in binary, so no rounding error blurs the halves.
  const Case cases[] = {{0.1f, 0}, {0.125f, 0}, {0.15f, 1}, {0.375f, 1}};
  for (const Case& c : cases) {
    TimeOnPathData data = piece.CalculatePercentOnPathData(c.t, EndOfPathInstruction::Stop);
    EXPECT_EQ(data.prevIndex, 0) << "t " << c.t;
    EXPECT_EQ(data.nextIndex, c.nextIndex) << "t " << c.t;
    // The fractions lie before the first vertex's time, so the raw share would be negative, for
    // 0.15 about (0.15 - 0.5) / 0.1 = -3.5; it has to come out as 0.
    EXPECT_EQ(data.percentBetweenIndices, 0.0f) << "t " << c.t;
  }
}

TEST(RoadFractions, RotationsBlendTangentsAndNormals) {
  const QzPathVo loop = road("square_loop.json");
  // Halfway between a tangent along +x and one along +z the road faces 45 degrees.
  EXPECT_NEAR(loop.GetEulerAnglesAtDistance(5.0f, EndOfPathInstruction::Loop).y, 45.0f, 1e-3f);
  expectNear(loop.GetRotationAtDistance(10.0f, EndOfPathInstruction::Loop) * engine::kForward, {0, 0, 1}, "at 10");
  // Distance 25 is halfway from vertex 2, facing -x, to vertex 3, facing -z.
  expectNear(loop.GetRotationAtDistance(25.0f, EndOfPathInstruction::Loop) * engine::kForward,
             glm::normalize(glm::vec3(-1, 0, -1)), "at 25");
  expectNear(loop.points[2].rotation() * engine::kForward, {-1, 0, 0}, "vertex 2");

  // The tangents keep their default and only the normals differ, so the tilt of the up direction
  // can come from nothing but the normals.
  QzPathVo tilted = inlineRoad({{0, 0, 0}, {0, 0, 10}}, {0.0f, 1.0f});
  tilted.points[0].normal = {0, 1, 0};
  tilted.points[1].normal = {1, 0, 0};
  expectNear(tilted.GetRotation(0.5f, EndOfPathInstruction::Stop) * engine::kUp, glm::normalize(glm::vec3(1, 1, 0)),
             "blended up");
}

TEST(RoadClosestPoint, SegmentsAndTheirEnds) {
  struct Case {
    glm::vec3 p, a, b, expected;
  };
  // The share of the way from a to b is clamped: the first three rows give 0.5, -0.4 (held at 0)
  // and 1.4 (held at 1). The last row has no length to divide by.
  const Case cases[] = {
      {{5, 3, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
      {{-4, 1, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
      {{14, -1, 2}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
      {{7, 7, 7}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},   // a zero-length segment is its start
  };
  for (const Case& c : cases) expectNear(QzPathVo::ClosestPointOnLineSegment(c.p, c.a, c.b), c.expected, "segment");
}

TEST(RoadClosestPoint, ThePlaceOnTheRoadNearestAWorldPoint) {
  const QzPathVo straight = road("straight_road.json");
  const QzPathVo coinciding = road("coinciding_vertices.json");
  const std::vector<glm::vec3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  // Both squares have the same vertices. The point (-1, 0, 5) is 1 away from the closing segment
  // 3-0 where there is one. On the open square corners 0 and 3 are both sqrt(26) away, so the
  // first segment wins the tie.
  const QzPathVo openSquare = inlineRoad(square, {0.0f, 0.25f, 0.5f, 0.75f});
  const QzPathVo closedSquare = inlineRoad(square, {0.0f, 0.25f, 0.5f, 0.75f}, true);
  struct Case {
    const char* what;
    const QzPathVo* path;
    glm::vec3 point;
    TimeOnPathData expected;
  };
  const Case cases[] = {
      {"mid segment", &straight, {2, 5, 25}, {2, 3, 0.5f}},
      {"before the start", &straight, {0, 0, -6}, {0, 1, 0.0f}},
      {"beyond the end", &straight, {0, 0, 50}, {3, 4, 1.0f}},
      // Level with vertex 1 both of its segments are as close: the first wins.
      {"first of equally close", &straight, {3, 0, 10}, {0, 1, 1.0f}},
      {"open: no closing segment", &openSquare, {-1, 0, 5}, {0, 1, 0.0f}},
      {"closed: the closing segment", &closedSquare, {-1, 0, 5}, {3, 0, 0.5f}},
      {"zero-length segment", &coinciding, {0, 0, -5}, {0, 1, 0.0f}},
  };
  for (const Case& c : cases) {
    TimeOnPathData data = c.path->CalculateClosestPointOnPathData(c.point);
    EXPECT_EQ(data.prevIndex, c.expected.prevIndex) << c.what;
    EXPECT_EQ(data.nextIndex, c.expected.nextIndex) << c.what;
    EXPECT_NEAR(data.percentBetweenIndices, c.expected.percentBetweenIndices, 1e-5f) << c.what;
  }
}

TEST(RoadKeyPoints, DistanceToTheNextKeyPointAhead) {
  const QzPathVo straight = road("straight_road.json");
  const QzPathVo loop = road("square_loop.json");
  const QzPathVo coinciding = road("coinciding_vertices.json");
  struct Case {
    const char* what;
    const QzPathVo* path;
    glm::vec3 point;
    float minMoveDistance;
    float distance;
    int target;
  };
  // From z 8 the key points lie 2, 22, 42 and 62 ahead, so a minimum of 45 takes 62. From z 35 it
  // is 5 to the end, 0 for the jump back to vertex 0 and 10 to vertex 1, together 15. On the loop
  // (10, 0, 14) is nearest to vertex 2, the target itself at distance 0, so a whole lap of 40
  // leads back to it.
  const Case cases[] = {
      {"the key point just ahead", &straight, {0, 0, 8}, 1, 2, 1},
      {"a near key point skipped", &straight, {0, 0, 8}, 5, 22, 3},
      {"exactly the gap is not more than it", &straight, {0, 0, 8}, 2, 22, 3},
      {"standing on a key point", &straight, {0, 0, 30}, 0, 20, 1},
      {"nothing added from the last vertex back to 0", &straight, {1, 0, 35}, 1, 15, 1},
      {"a whole lap and more", &straight, {0, 0, 8}, 45, 62, 3},
      {"around the loop", &loop, {10, 0, 14}, 5, 40, 2},
      {"off the start of coinciding vertices", &coinciding, {0, 0, -5}, 5, 10, 2},
  };
  for (const Case& c : cases) {
    const WayPoint* target = nullptr;
    float distance = c.path->GetMoveDistanceToNextKeyPoint(c.point, c.minMoveDistance, target);
    EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
    EXPECT_EQ(indexOf(*c.path, target), c.target) << c.what;
  }
}

TEST(RoadKeyPoints, SearchesThatCannotEndGiveNothing) {
  core::LogCapture log;
  const QzPathVo bare = road("no_key_points.json");
  // Both vertices share one place, so a lap adds 0 and the distance could never exceed the minimum
  // of 1; the search has to notice this instead of going round for ever.
  QzPathVo stacked = inlineRoad({{0, 0, 5}, {0, 0, 5}}, {0.0f, 1.0f});
  stacked.points[1].isKeyPoint = true;
  const QzPathVo empty;
  struct Case {
    const char* what;
    const QzPathVo* path;
    float minMoveDistance;
    const char* line;
  };
  const Case cases[] = {
      {"no key point", &bare, 1, "has no key point"},
      {"no vertex", &empty, 1, "has no key point"},
      {"a lap adds no length", &stacked, 1, "adds no length"},
  };
  for (const Case& c : cases) {
    // Without this a line logged by an earlier row would pass for this one's: the first two rows
    // expect the same text.
    log.clear();
    // Starts as a valid pointer, so the null found afterwards must have been written by the
    // search.
    const WayPoint* target = &bare.points[0];
    EXPECT_EQ(c.path->GetMoveDistanceToNextKeyPoint({0, 0, 3}, c.minMoveDistance, target), 0.0f) << c.what;
    EXPECT_EQ(target, nullptr) << c.what;
    EXPECT_TRUE(log.containsPart(c.line)) << c.what;
  }
}

TEST(RoadKeyPoints, RandomKeyPointIsRepeatableAndFair) {
  const QzPathVo straight = road("straight_road.json");
  Utils::seedRandom(29);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(indexOf(straight, straight.RandomKeyPoint()));
  Utils::seedRandom(29);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(indexOf(straight, straight.RandomKeyPoint()), first[i]) << "draw " << i;

  int counts[5] = {};
  // Relies on the road having key points: a null draw would make indexOf() give -1, an index
  // before the array.
  for (int i = 0; i < 2000; ++i) ++counts[indexOf(straight, straight.RandomKeyPoint())];
  EXPECT_EQ(counts[0] + counts[2] + counts[4], 0);
  // Two key points should get about 1000 of the 2000 draws each, with a standard deviation of
  // about 22, so 900 leaves room for chance but not for a clearly skewed draw.
  EXPECT_GT(counts[1], 900);
  EXPECT_GT(counts[3], 900);

  // Callers have to check the result: null covers both a road without key points and one without
  // vertices.
  EXPECT_EQ(road("no_key_points.json").RandomKeyPoint(), nullptr);
  EXPECT_EQ(QzPathVo().RandomKeyPoint(), nullptr);
}

}  // namespace
