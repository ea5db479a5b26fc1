// The position shake: repeatable for a seed, within its strength, fading,
// back where it began, and paused, played and killed like the other tweens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

namespace {

// Runs position shakes frame by frame, at 1/30 s a frame, and reads the local position after each
// step. The objects shaken sit at a known local position under a rig at x 10, so local and world
// positions differ and an offset is found by subtracting the start. Most tests stop one frame
// short of the end to look at the shake in flight, then step once more to see it finish.
class ShakeTest : public EngineTest {
 protected:
  // Each call builds its own rig as well, so cameras made in one test share no parent and differ
  // only in the shake they are given.
  engine::SceneObject& camera(glm::vec3 local = {1, 2, 3}) {
    engine::SceneObject& rig = eng().createObject("rig");
    rig.transform().setPosition({10, 0, 0});
    engine::SceneObject& o = eng().createObject("camera");
    o.transform().setParent(&rig.transform(), false);
    o.transform().setLocalPosition(local);
    return o;
  }
};

TEST_F(ShakeTest, ASeedGivesTheSameShakeWithinItsStrengthEndingWhereItBegan) {
  const glm::vec3 strength{0.5f, 0.5f, 0.5f};
  engine::SceneObject& a = camera();
  engine::SceneObject& b = camera();
  engine::SceneObject& c = camera();
  auto shakeA = tween::shakePosition(a.transform(), 1.0, strength, 10, 90, false, true, 7u);
  tween::shakePosition(b.transform(), 1.0, strength, 10, 90, false, true, 7u);
  tween::shakePosition(c.transform(), 1.0, strength, 10, 90, false, true, 8u);
  std::vector<glm::vec3> pathA, pathB, pathC;
  // 29 frames are 0.967 s, so all samples are taken before the 1 s shake ends; the 30th frame
  // further down completes it.
  for (int i = 0; i < 29; ++i) {
    frames(1);
    pathA.push_back(a.transform().localPosition() - glm::vec3(1, 2, 3));
    pathB.push_back(b.transform().localPosition() - glm::vec3(1, 2, 3));
    pathC.push_back(c.transform().localPosition() - glm::vec3(1, 2, 3));
  }
  EXPECT_EQ(pathA, pathB);
  EXPECT_NE(pathA, pathC);
  float largest = 0;
  for (const glm::vec3& offset : pathA) {
    const glm::vec3 d = glm::abs(offset);
    largest = std::max({largest, d.x, d.y, d.z});
  }
  EXPECT_GT(largest, 0.1f) << "it shakes";
  // The limit holds for each axis, not for the length of the offset. The small margin covers float
  // rounding from subtracting the start.
  EXPECT_LE(largest, 0.5f + 1e-5f);
  EXPECT_TRUE(shakeA->isActive());
  frames(1);
  EXPECT_TRUE(shakeA->isComplete());
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(1, 2, 3)) << "exactly back at the start";
  EXPECT_EQ(c.transform().localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(ShakeTest, FadingOutShrinksTheShakeAndAZeroAxisStaysStill) {
  engine::SceneObject& fading = camera();
  engine::SceneObject& steady = camera();
  tween::shakePosition(fading.transform(), 2.0, glm::vec3(1, 0, 1), 10, 90, false, true, 3u);
  tween::shakePosition(steady.transform(), 2.0, glm::vec3(1, 0, 1), 10, 90, false, false, 3u);
  float fadingFirst = 0, fadingLast = 0, steadyLast = 0;
  for (int i = 0; i < 59; ++i) {
    frames(1);
    const glm::vec3 f = fading.transform().localPosition() - glm::vec3(1, 2, 3);
    const glm::vec3 s = steady.transform().localPosition() - glm::vec3(1, 2, 3);
    EXPECT_EQ(f.y, 0.0f);
    // The first 15 frames and those from 46 on are the two outer half seconds of the 2 s shake.
    // Each keeps its largest offset, since a single sample may happen to lie near the start.
    if (i < 15) fadingFirst = std::max(fadingFirst, glm::length(f));
    if (i >= 45) {
      fadingLast = std::max(fadingLast, glm::length(f));
      steadyLast = std::max(steadyLast, glm::length(s));
    }
  }
  EXPECT_LT(fadingLast, 0.5f * fadingFirst);
  EXPECT_GT(steadyLast, fadingLast);
}

TEST_F(ShakeTest, PausePlayAndKillWorkAsForTheOtherTweens) {
  engine::SceneObject& o = camera();
  auto shake = tween::shakePosition(o.transform(), 1.0, 0.5f, 10, 90, false, true, 1u);
  frames(5);
  const glm::vec3 held = o.transform().localPosition();
  shake->pause();
  frames(10);
  EXPECT_EQ(o.transform().localPosition(), held);
  shake->play();
  // 5 frames before the pause and 25 after it make the full 30; the 10 paused frames do not count.
  frames(25);
  EXPECT_TRUE(shake->isComplete()) << "a second of playing in all";
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(1, 2, 3));

  auto killed = tween::shakePosition(o.transform(), 1.0, 0.5f, 10, 90, false, true, 1u);
  frames(4);
  const glm::vec3 left = o.transform().localPosition();
  killed->kill();
  frames(3);
  EXPECT_EQ(o.transform().localPosition(), left) << "killed without completion: it stays";
  // This shake begins at the displaced position the killed one left, so completing it leads back
  // there and not to (1, 2, 3).
  tween::shakePosition(o.transform(), 1.0, 0.5f);
  frames(4);
  EXPECT_EQ(tween::killAll(o.transform(), true), 1);
  EXPECT_EQ(o.transform().localPosition(), left) << "completed: back where that shake began";
}

TEST_F(ShakeTest, SnappingRoundsAndAZeroDurationEndsAtOnceInPlace) {
  engine::SceneObject& o = camera({1, 2, 3});
  tween::shakePosition(o.transform(), 1.0, 3.0f, 10, 90, true, false, 5u);
  for (int i = 0; i < 29; ++i) {
    frames(1);
    const glm::vec3 p = o.transform().localPosition();
    // The start is whole on each axis, so whole offsets keep the position whole too.
    EXPECT_EQ(p, glm::round(p));
  }
  frames(1);
  auto instant = tween::shakePosition(o.transform(), 0.0, 1.0f);
  bool done = false;
  // Attaching the callback after the start is early enough: even a zero duration waits for the
  // next update.
  instant->onComplete([&done] { done = true; });
  frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(1, 2, 3));
}

}  // namespace
