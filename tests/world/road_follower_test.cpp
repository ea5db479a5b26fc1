// Road followers: a move stepped by game time to its exact end, pause,
// resume and stop, placing on the road (wrapping past its length), and the
// error lines of a follower without a road or without key points.
//
// The fixture's follower moves like its owners do: it steps its move from
// its update while distance remains. At 30 frames per second a speed of
// 15 is a step of 0.5 per frame.

#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "framework/utils/UtilsText.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"
#include "world/path/QzFollower.h"

namespace {

using QzPath::QzFollower;
using QzPath::QzPathVo;

// Straight along +z, 40 long, vertices every 10, key points at 10 and 30.
std::shared_ptr<const QzPathVo> straightRoad(bool withKeyPoints = true) {
  // Vertex times match distances: 10 of 40 is 0.25, so lookups by time and by distance meet at the
  // same vertices.
  auto path = std::make_shared<QzPathVo>();
  path->length = 40;
  for (int i = 0; i <= 4; ++i) {
    QzPath::WayPoint point;
    point.position = {0, 0, 10.0f * i};
    point.time = 0.25f * i;
    point.cumulativeLengthAtEachVertex = 10.0f * i;
    point.isKeyPoint = withKeyPoints && (i == 1 || i == 3);
    path->points.push_back(point);
  }
  // A bend between 20 and 30: the road turns from +z to +x there.
  path->points[3].tangent = {1, 0, 0};
  return path;
}

// Steps itself once a frame through Move() and replaces CompletedMove() with a recorder that does
// not call the base version, so tests can count completions and see the follower as it was when
// they came.
class RecordingFollower : public QzFollower {
 public:
  struct Completion {
    bool isTriggerCallback;
    State state;
    float distanceTravelled;
    int frame;
  };
  std::vector<Completion> completions;
  int frame = 0;

  void CompletedMove(bool isTriggerCallback) override {
    // Copies the fields during the call; reading them after the frame would not show whether state
    // and distance were already final when the completion came.
    completions.push_back({isTriggerCallback, state, distanceTravelled, frame});
  }

 protected:
  void onUpdate() override {
    // Counted before the step, so a completion recorded inside Move() carries the same number that
    // frame holds once the frame is over.
    ++frame;
    if (remainingDistance > 0) Move();
  }
};

class RoadFollowerTest : public EngineTest {
 protected:
  // The path may be null, for the tests of a follower without a road. The component sits on an
  // engine object, so the caller does not own it.
  RecordingFollower& follower(std::shared_ptr<const QzPathVo> path, float speed = 15.0f) {
    auto& object = eng().createObject("Follower");
    auto& f = object.addComponent<RecordingFollower>();
    f.SetPath(std::move(path), speed);
    return f;
  }
};

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << ", component " << i;
}

TEST_F(RoadFollowerTest, AStepLongerThanWhatIsLeftEndsTheMoveInThatFrame) {
  auto& f = follower(straightRoad());
  frames(1);
  f.SetPositionOnPath(10);
  // Writing remainingDistance starts the move: the next onUpdate() finds it above 0 and steps. The
  // 0.3 left is less than the 0.5 step, so the follower has to end at 10.3 and not overshoot to
  // 10.5.
  f.remainingDistance = 0.3f;
  frames(1);
  EXPECT_EQ(f.state, QzFollower::State::Stop);
  EXPECT_EQ(f.remainingDistance, 0.0f);
  EXPECT_FLOAT_EQ(f.distanceTravelled, 10.3f);
  expectNear(f.transform().position(), {0, 0, 10.3f}, "position");
  ASSERT_EQ(f.completions.size(), 1u);
  EXPECT_TRUE(f.completions[0].isTriggerCallback);
  EXPECT_EQ(f.completions[0].state, QzFollower::State::Stop);
  EXPECT_FLOAT_EQ(f.completions[0].distanceTravelled, 10.3f);
  EXPECT_EQ(f.completions[0].frame, f.frame);
}

TEST_F(RoadFollowerTest, AMoveRunsAtSpeedAndCompletesOnceAtItsExactEnd) {
  auto& f = follower(straightRoad());
  frames(1);
  f.SetPositionOnPath(18);
  // Takes three frames: 18 to 18.5, then to 19.0, then the last 0.2 to 19.2.
  f.remainingDistance = 1.2f;
  frames(1);
  EXPECT_EQ(f.state, QzFollower::State::Move);
  EXPECT_NEAR(f.distanceTravelled, 18.5f, 1e-5f);
  EXPECT_NEAR(f.remainingDistance, 0.7f, 1e-5f);
  frames(1);
  EXPECT_TRUE(f.completions.empty());
  frames(1);
  ASSERT_EQ(f.completions.size(), 1u);
  EXPECT_EQ(f.remainingDistance, 0.0f);
  EXPECT_NEAR(f.distanceTravelled, 19.2f, 1e-5f);
  frames(5);
  EXPECT_EQ(f.completions.size(), 1u);
  EXPECT_NEAR(f.distanceTravelled, 19.2f, 1e-5f);
}

TEST_F(RoadFollowerTest, APausedFollowerNeitherMovesNorCompletes) {
  auto& f = follower(straightRoad());
  frames(1);
  f.SetPositionOnPath(0);
  f.remainingDistance = 1.0f;
  frames(1);
  f.PauseMove();
  EXPECT_EQ(f.state, QzFollower::State::Pause);
  const glm::vec3 where = f.transform().position();
  frames(30);
  // The update has been calling Move() all through the pause, as 0.5 is still left; these extra
  // calls show that the refusal lies in Move() itself and not in its caller.
  for (int i = 0; i < 5; ++i) f.Move();
  EXPECT_EQ(f.state, QzFollower::State::Pause);
  EXPECT_FLOAT_EQ(f.distanceTravelled, 0.5f);
  EXPECT_FLOAT_EQ(f.remainingDistance, 0.5f);
  expectNear(f.transform().position(), where, "paused position");
  EXPECT_TRUE(f.completions.empty());

  f.ResumeMove();
  EXPECT_EQ(f.state, QzFollower::State::Move);
  // One step of 0.5 uses up the 0.5 that the pause preserved.
  frames(1);
  EXPECT_EQ(f.completions.size(), 1u);
  EXPECT_FLOAT_EQ(f.distanceTravelled, 1.0f);
}

TEST_F(RoadFollowerTest, PauseAndResumeOnlyChangeTheirOwnStates) {
  auto& f = follower(straightRoad());
  struct Case {
    QzFollower::State from;
    void (QzFollower::*call)();
    QzFollower::State to;
  };
  const Case cases[] = {
      {QzFollower::State::Stop, &QzFollower::ResumeMove, QzFollower::State::Stop},
      {QzFollower::State::Stop, &QzFollower::PauseMove, QzFollower::State::Stop},
      {QzFollower::State::Move, &QzFollower::ResumeMove, QzFollower::State::Move},
      {QzFollower::State::Pause, &QzFollower::PauseMove, QzFollower::State::Pause},
      {QzFollower::State::Pause, &QzFollower::StopMove, QzFollower::State::Stop},
  };
  for (const Case& c : cases) {
    // Set directly, so a row does not depend on the state the row before it left.
    f.state = c.from;
    (f.*c.call)();
    EXPECT_EQ(f.state, c.to) << "from " << int(c.from);
  }
}

TEST_F(RoadFollowerTest, StopMoveEndsTheMoveWithoutACompletion) {
  auto& f = follower(straightRoad());
  frames(1);
  f.remainingDistance = 5.0f;
  frames(2);
  // Two steps have covered 1.0 of the 5.0. StopMove() drops the other 4.0, which leaves onUpdate()
  // nothing to step, whereas PauseMove() keeps the rest for a later ResumeMove().
  f.StopMove();
  EXPECT_EQ(f.state, QzFollower::State::Stop);
  EXPECT_EQ(f.remainingDistance, 0.0f);
  frames(10);
  EXPECT_FLOAT_EQ(f.distanceTravelled, 1.0f);
  EXPECT_TRUE(f.completions.empty());
}

TEST_F(RoadFollowerTest, PlacesOnTheRoadWrapPastItsLength) {
  auto& f = follower(straightRoad());
  f.SetPositionOnPath(35);
  expectNear(f.transform().position(), {0, 0, 35}, "at 35");
  f.remainingDistance = 10;
  // Distances are not wrapped, only the places looked up from them: 35 + 10 stays 45, while the
  // position is that of 45 - 40 = 5.
  EXPECT_FLOAT_EQ(f.targetDistance(), 45.0f);
  expectNear(f.targetPosition(), {0, 0, 5}, "target");
  f.Forward(10);
  EXPECT_FLOAT_EQ(f.distanceTravelled, 45.0f);
  expectNear(f.transform().position(), {0, 0, 5}, "after Forward");

  // The rotation follows the road: halfway into the bend it faces between +z and +x.
  f.SetPositionOnPath(25);
  expectNear(f.transform().forward(), glm::normalize(glm::vec3(1, 0, 1)), "in the bend");
  expectNear(f.GetRotationByDistance(30) * engine::kForward, {1, 0, 0}, "at the bend's end");
  expectNear(f.GetPositionByDistance(-5), {0, 0, 35}, "before the start");
}

TEST_F(RoadFollowerTest, RandomKeyPointPlacementStandsOnAKeyPoint) {
  auto& f = follower(straightRoad());
  Utils::seedRandom(7);
  for (int i = 0; i < 10; ++i) {
    f.SetRandomPositionOnKeyPoint();
    // A float holds 10 and 30 exactly, so plain equality will do. On this road the distance is
    // also the z of the position.
    EXPECT_TRUE(f.distanceTravelled == 10.0f || f.distanceTravelled == 30.0f) << f.distanceTravelled;
    expectNear(f.transform().position(), {0, 0, f.distanceTravelled}, "key point");
  }
}

TEST_F(RoadFollowerTest, WithoutARoadOrKeyPointsTheFollowerLogsAndStays) {
  auto& f = follower(nullptr);
  f.transform().setPosition({1, 2, 3});
  f.distanceTravelled = 4;
  f.SetPositionOnPath(10);
  EXPECT_EQ(log.count("path is null"), 1u);
  f.SetRandomPositionOnKeyPoint();
  EXPECT_EQ(log.count("path is null"), 2u);
  EXPECT_FLOAT_EQ(f.distanceTravelled, 4.0f);
  expectNear(f.transform().position(), {1, 2, 3}, "without a road");

  // SetPath() leaves distanceTravelled alone, so the 4 checked below shows that the failed draw
  // changed nothing either.
  f.SetPath(straightRoad(false), 15);
  f.SetRandomPositionOnKeyPoint();
  EXPECT_TRUE(log.contains("None keyPoint find in Path !!!"));
  EXPECT_FLOAT_EQ(f.distanceTravelled, 4.0f);
  expectNear(f.transform().position(), {1, 2, 3}, "without key points");
}

TEST_F(RoadFollowerTest, AMoveWithoutARoadStillEnds) {
  auto& f = follower(nullptr);
  f.transform().setPosition({1, 2, 3});
  frames(1);
  // Takes two frames, 0.5 and then 0.3. Distance and completion go on without a road, so an owner
  // waiting for CompletedMove() is not left hanging; only the position stays put.
  f.remainingDistance = 0.8f;
  frames(2);
  EXPECT_EQ(f.completions.size(), 1u);
  EXPECT_FLOAT_EQ(f.distanceTravelled, 0.8f);
  expectNear(f.transform().position(), {1, 2, 3}, "stays");
}

}  // namespace
