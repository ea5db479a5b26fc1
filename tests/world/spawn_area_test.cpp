/*
 * Checks where SimpleArea places random positions, which values its random extents can take, and
 * how its priority and head count decide whether it can be entered. The two sampling tests seed
 * the shared random source first, so their draws repeat from run to run. The last test builds
 * areas from a table of cases and then takes one area past its limit in both directions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "support/EngineTest.h"
#include "framework/utils/UtilsText.h"
#include "platform/engine/PoseMath.h"
#include "world/spawn/SimpleArea.h"

namespace {

const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

using SpawnArea = EngineTest;

TEST_F(SpawnArea, AFlatAreaGivesItsCentreAndATurnedOneALineAlongItsTurnedAxis) {
  Utils::seedRandom(7);
  const SimpleArea point({3.0f, 1.0f, -2.0f}, glm::vec3(0.0f), kNoTurn, 0, 1);
  // The quarter turn about the up axis carries the x extent of 2 onto z, so positions run from z =
  // 3 to z = 7 while x stays at 0 but for rounding.
  const SimpleArea line({0.0f, 0.0f, 5.0f}, {2.0f, 0.0f, 0.0f}, engine::angleAxis(90.0f, engine::kUp), 0, 1);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(point.RandomPosition(), glm::vec3(3.0f, 1.0f, -2.0f));
    const glm::vec3 p = line.RandomPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_EQ(p.y, 0.0f);
    ASSERT_LE(std::abs(p.z - 5.0f), 2.0f + 1e-5f);
    lowest = std::min(lowest, p.z);
    highest = std::max(highest, p.z);
  }
  EXPECT_LT(lowest, 3.2f);   // spread over the whole line, not bunched
  EXPECT_GT(highest, 6.8f);
}

TEST_F(SpawnArea, RandomExtentsReachBothEnds) {
  // Exactly -1 and exactly +1 both come out; a half-open draw never gives +1.
  Utils::seedRandom(11);
  const SimpleArea area(glm::vec3(0.0f), {1.0f, 1.0f, 1.0f}, kNoTurn, 0, 1);
  bool low = false, high = false;
  // The cap on draws makes a missing end fail the test instead of looping forever.
  for (int i = 0; i < 2000000 && !(low && high); ++i) {
    const float x = area.randomExtents().x;
    ASSERT_GE(x, -1.0f);
    ASSERT_LE(x, 1.0f);
    low = low || x == -1.0f;
    high = high || x == 1.0f;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}

TEST_F(SpawnArea, PriorityAndCountGuards) {
  struct Case {
    int relativePriority;
    int maxCount;
    bool highest;
    bool enterable;
  };
  // With a maximum of 0 even an empty area is full. Relative priorities 1 and -1 both count as not
  // highest; 0 does.
  const Case cases[] = {{0, 0, true, false}, {0, 2, true, true}, {1, 1, false, true}, {-1, 3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relativePriority);
    SimpleArea area(glm::vec3(0.0f), glm::vec3(1.0f), kNoTurn, c.relativePriority, c.maxCount);
    EXPECT_EQ(area.priority(), c.relativePriority);
    EXPECT_EQ(area.isHighestPriority(), c.highest);
    EXPECT_EQ(area.count(), 0);
    EXPECT_EQ(area.enterable(), c.enterable);
  }
  // Enter and Leave are not bounded: enterable is the callers' only guard.
  SimpleArea area(glm::vec3(0.0f), glm::vec3(1.0f), kNoTurn, 0, 1);
  area.Enter();
  EXPECT_FALSE(area.enterable());
  area.Enter();
  EXPECT_EQ(area.count(), 2);
  area.Leave();
  area.Leave();
  area.Leave();
  EXPECT_EQ(area.count(), -1);
  // Two entries and three exits leave -1, which is below the maximum of 1.
  EXPECT_TRUE(area.enterable());
}

}  // namespace
