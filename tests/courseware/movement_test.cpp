// The movement behaviours: the one-movement-per-element collection rule,
// the keyframe move gliding on the real tween layer over the simulated
// clock, and a humanoid's look-at.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "BehaviorPlayer.h"
#include "support/EngineTest.h"
#include "courseware/CoursewareBehavior.h"
#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/MovementBehaviors.h"
#include "courseware/behaviours/VisibilityBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace {

// An object element on a scene object made by the test: no package.
class TestObject : public ObjectElement {
 public:
  using ObjectElement::ObjectElement;
  int GetElementType() const override { return static_cast<int>(ElementType::Props); }
  std::string LayerName() const override { return "Props"; }
  void Load(int, CompleteCallback done, ProgressCallback) override {
    state = ElementState::Loaded;
    if (done) done(*this);
  }
};

// A humanoid that records what a look-at asks of it.
class FakeHumanoid : public HumanoidElement {
 public:
  using HumanoidElement::HumanoidElement;
  void Load(int, CompleteCallback done, ProgressCallback) override {
    if (done) done(*this);
  }
  AnimationPose GetPoseOfBodyClip(const std::string&) const override { return AnimationPose::Stand; }
  void PlayIdleForPose(AnimationPose) override {}
  void LookAtElement(ObjectElement* target) override {
    std::string call = "look:";
    call += target ? target->id : "none";
    calls.push_back(call);
  }
  void ReleaseLookAt() override { calls.push_back("release"); }

  std::vector<std::string> calls;
};

// An element that owns no scene object.
class PlainElement : public CoursewareElement {
 public:
  using CoursewareElement::CoursewareElement;
  int GetElementType() const override { return static_cast<int>(ElementType::Audio); }
  void Load(int, CompleteCallback done, ProgressCallback) override {
    if (done) done(*this);
  }
  void Unload(bool, CompleteCallback) override {}
  void SetActive(bool) override {}
};

// Counts the stops the timeline sends.
class CountingMove : public KeyframeMoveBehavior {
 public:
  using KeyframeMoveBehavior::KeyframeMoveBehavior;
  void Stop(int frame) override {
    ++stops;
    KeyframeMoveBehavior::Stop(frame);
  }
  int stops = 0;
};

using courseware_test::Player;

const glm::quat kIdentity{1, 0, 0, 0};
const glm::quat kYaw90 = engine::angleAxis(90.0f, engine::kUp);

float Yaw(glm::quat q) { return engine::angleBetween(q, kIdentity); }

constexpr auto Init = RefreshState::Init;
constexpr auto Drag = RefreshState::Drag;
constexpr auto Play = RefreshState::Play;

class MovementTest : public EngineTest {
 protected:
  // An element on a fresh scene object at the origin.
  std::unique_ptr<TestObject> MakeObject(const std::string& id) {
    auto element = std::make_unique<TestObject>(id);
    element->SetSceneObject(&eng().createObject(id));
    return element;
  }
  // A move from x = 0 to x = 20 turning from identity to 90 degrees of yaw.
  template <class T = KeyframeMoveBehavior>
  std::unique_ptr<T> MakeMove(int start, int end, CoursewareElement* element) {
    auto move = std::make_unique<T>(start, end, element);
    move->positions = {{0, 0, 0}, {20, 0, 0}};
    move->rotations = {kIdentity, kYaw90};
    return move;
  }
  static float X(const TestObject& element) { return element.GetSceneObject()->transform().position().x; }
  static glm::quat Rot(const TestObject& element) { return element.GetSceneObject()->transform().rotation(); }
  void Tick() { frames(3); }   // 0.1 s at 30 frames a second
};

// ---- KeyframeMoveBehavior: one refresh sequence, the pose and glide it leaves ----

struct RefreshCase {
  std::string name;
  int start;
  int end;
  std::vector<std::pair<RefreshState, int>> refreshes;
  float x;               // position right after the last refresh
  double glideSeconds;   // the running glide's length; negative: none runs
  BehaviorState state;
};

std::ostream& operator<<(std::ostream& out, const RefreshCase& c) { return out << c.name; }

class KeyframeRefresh : public MovementTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(KeyframeRefresh, PosesAndGlidesAsTheFrameSays) {
  const RefreshCase& c = GetParam();
  auto box = MakeObject("box");
  auto move = MakeMove(c.start, c.end, box.get());
  for (auto [refresh, frame] : c.refreshes) move->Refresh(refresh, frame);
  EXPECT_NEAR(X(*box), c.x, 1e-4);
  if (c.glideSeconds < 0) {
    EXPECT_FALSE(box->MoveTween && box->MoveTween->isActive());
  } else {
    ASSERT_TRUE(box->MoveTween && box->RotateTween);
    EXPECT_NEAR(box->MoveTween->duration(), c.glideSeconds, 1e-5);
    EXPECT_NEAR(box->RotateTween->duration(), c.glideSeconds, 1e-5);
  }
  EXPECT_EQ(move->GetState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KeyframeRefresh,
    ::testing::Values(
        RefreshCase{"PlayAtQuarterGlidesTheRest", 0, 20, {{Play, 5}}, 5, 1.5, BehaviorState::Play},
        RefreshCase{"InitGlidesAndTakesPlay", 0, 20, {{Init, 5}}, 5, 1.5, BehaviorState::Play},
        RefreshCase{"PlayAtStartGlidesTheWholeRange", 0, 20, {{Play, 0}}, 0, 2.0, BehaviorState::Play},
        RefreshCase{"DragJumpsWithoutGlide", 0, 20, {{Drag, 10}}, 10, -1, BehaviorState::Drag},
        RefreshCase{"PlayAfterDragGlidesFromThere", 0, 20, {{Drag, 10}, {Play, 10}}, 10, 1.0, BehaviorState::Play},
        RefreshCase{"PlayAtEndSetsEndPose", 0, 20, {{Play, 20}}, 20, -1, BehaviorState::Play},
        RefreshCase{"InitAfterEndSetsEndPose", 0, 20, {{Init, 25}}, 20, -1, BehaviorState::Play},
        RefreshCase{"RangeNotFromZero", 10, 30, {{Play, 15}}, 5, 1.5, BehaviorState::Play},
        RefreshCase{"OneFrameMoveGlidesForNoTime", 10, 10, {{Play, 10}}, 0, 0.0, BehaviorState::Play},
        // Past its one frame the move is done, dragged or played.
        RefreshCase{"OneFrameMoveDraggedPastItsFrameStandsAtEnd", 10, 10, {{Drag, 15}}, 20, -1, BehaviorState::Drag},
        RefreshCase{"OneFrameMovePlayedPastItsFrameStandsAtEnd", 10, 10, {{Play, 15}}, 20, -1, BehaviorState::Play}),
    [](const auto& info) { return info.param.name; });

TEST_F(MovementTest, DragPosesInterpolateBothPositionAndRotation) {
  auto box = MakeObject("box");
  auto move = MakeMove(0, 20, box.get());
  move->Refresh(Drag, 10);
  EXPECT_NEAR(X(*box), 10, 1e-4);
  EXPECT_NEAR(Yaw(Rot(*box)), 45, 1e-2);
  move->Refresh(Drag, 0);
  EXPECT_NEAR(Yaw(Rot(*box)), 0, 1e-2);
  move->Refresh(Drag, 20);
  EXPECT_NEAR(Yaw(Rot(*box)), 90, 1e-2);
}

// The half-way pose turns half way between the rotations the texts stand
// for: a quaternion and its negative are one rotation (the short way), and
// a document's rotation need not be of unit length.
TEST_F(MovementTest, DragInterpolatesTheRotationsTheTextsStandFor) {
  const std::vector<std::pair<glm::quat, glm::quat>> cases = {
      {kIdentity, -kYaw90},
      {kIdentity * 4.0f, kYaw90},
      {kIdentity, kYaw90 * 0.25f},
  };
  auto box = MakeObject("box");
  auto move = MakeMove(0, 20, box.get());
  for (const auto& [from, to] : cases) {
    move->rotations = {from, to};
    move->Refresh(Drag, 10);
    EXPECT_NEAR(Yaw(Rot(*box)), 45, 1e-2);
  }
}

TEST_F(MovementTest, PlayGlidesToTheEndPoseOnGameTime) {
  auto box = MakeObject("box");
  auto move = MakeMove(0, 20, box.get());
  move->Refresh(Play, 5);
  frames(23);   // about half of the 1.5 s
  EXPECT_NEAR(X(*box), 12.5, 0.7);
  frames(25);
  EXPECT_NEAR(X(*box), 20, 1e-3);
  EXPECT_NEAR(Yaw(Rot(*box)), 90, 0.1);
}

// Play refreshes during the glide leave it alone; the one at the end frame
// puts the element exactly at the end pose.
TEST_F(MovementTest, LaterPlayRefreshesDoNotRestartTheGlide) {
  auto box = MakeObject("box");
  Player timeline;
  auto* move = &timeline.Add(MakeMove(0, 20, box.get()));
  timeline.Refresh(Play, 5);
  const auto glide = box->MoveTween;
  for (int frame = 6; frame <= 19; ++frame) {
    Tick();
    timeline.Refresh(Play, frame);
    ASSERT_EQ(box->MoveTween, glide) << "at frame " << frame;
  }
  Tick();
  timeline.Refresh(Play, 20);
  EXPECT_EQ(X(*box), 20);
  EXPECT_EQ(move->GetState(), BehaviorState::Play);
}

TEST_F(MovementTest, PauseHoldsTheGlideAndTheNextPlayRestartsIt) {
  auto box = MakeObject("box");
  Player timeline;
  auto* move = &timeline.Add(MakeMove(0, 20, box.get()));
  timeline.Refresh(Play, 5);
  for (int frame = 6; frame <= 8; ++frame) {
    Tick();
    timeline.Refresh(Play, frame);
  }
  const auto glide = box->MoveTween;
  timeline.Pause();
  EXPECT_EQ(move->GetState(), BehaviorState::Sleep);
  const float heldAt = X(*box);
  frames(15);
  EXPECT_EQ(X(*box), heldAt);

  timeline.Resume();
  EXPECT_EQ(move->GetState(), BehaviorState::Sleep);
  frames(3);
  EXPECT_GT(X(*box), heldAt);   // the same glide goes on
  EXPECT_EQ(box->MoveTween, glide);

  timeline.Refresh(Play, 9);    // asleep: a fresh glide from the pose of frame 9
  EXPECT_NE(box->MoveTween, glide);
  EXPECT_NEAR(X(*box), 9, 1e-4);
  EXPECT_NEAR(box->MoveTween->duration(), 1.1, 1e-5);
  EXPECT_EQ(move->GetState(), BehaviorState::Play);
}

// A glide of the move itself must not pull the element away from a pose
// it was just dragged to.
TEST_F(MovementTest, DragDuringAGlideHoldsTheDraggedPose) {
  auto box = MakeObject("box");
  auto move = MakeMove(0, 20, box.get());
  move->Refresh(Play, 5);
  frames(6);
  move->Refresh(Drag, 2);
  frames(30);
  EXPECT_NEAR(X(*box), 2, 1e-4);
}

// Rewound before its start while paused, a move is dropped; its paused glide
// must not run on when the timeline resumes.
TEST_F(MovementTest, MoveDroppedWhilePausedDoesNotGlideOnAfterResume) {
  auto box = MakeObject("box");
  Player timeline;
  auto* move = &timeline.Add(MakeMove(5, 25, box.get()));
  timeline.Refresh(Play, 5);
  frames(6);
  timeline.Pause();
  timeline.Refresh(Drag, 0);   // the move has not started at frame 0
  EXPECT_TRUE(timeline.Active().empty());
  const float stoppedAt = X(*box);
  timeline.Resume();
  frames(30);
  EXPECT_EQ(X(*box), stoppedAt);
  EXPECT_EQ(move->GetState(), BehaviorState::Sleep);
}

TEST_F(MovementTest, StopEndsTheGlideOnlyWhenAwake) {
  auto box = MakeObject("box");
  auto move = MakeMove(0, 20, box.get());
  move->Refresh(Play, 5);
  move->Stop(6);
  EXPECT_FALSE(box->MoveTween);
  EXPECT_EQ(move->GetState(), BehaviorState::Sleep);

  // Asleep, a stop leaves the element's tweens alone (another move's glide).
  box->TweenPose(kIdentity, {1, 0, 0}, 1.0f, 1.0f);
  const auto other = box->MoveTween;
  move->Stop(7);
  EXPECT_EQ(box->MoveTween, other);
}

// Over its range and with nothing to replace it, the move stays collected
// and puts the element back at its end pose at every refresh.
TEST_F(MovementTest, FinishedMoveKeepsHoldingItsEndPose) {
  auto box = MakeObject("box");
  Player timeline;
  timeline.Add(MakeMove(0, 20, box.get()));
  timeline.Refresh(Play, 20);
  box->SetPose({3, 3, 3}, kIdentity);
  timeline.Refresh(Play, 26);
  EXPECT_EQ(timeline.Indexes(timeline.Active()), std::vector<int>{0});
  EXPECT_NEAR(X(*box), 20, 1e-4);
  EXPECT_NEAR(Yaw(Rot(*box)), 90, 1e-2);
}

TEST_F(MovementTest, MoveOfAnElementWithoutObjectTakesItsStatesOnly) {
  PlainElement sound(std::string("sound"));
  auto move = MakeMove(0, 20, &sound);
  move->Refresh(Play, 5);
  EXPECT_EQ(move->GetState(), BehaviorState::Play);
  move->Pause();
  move->Resume();
  move->Stop(6);
  EXPECT_EQ(move->GetState(), BehaviorState::Sleep);
  KeyframeMoveBehavior unbound(0, 20, std::string("ghost"));
  unbound.Refresh(Drag, 5);   // built in code without poses
  EXPECT_EQ(unbound.GetState(), BehaviorState::Drag);
}

// ---- the per-element movement rule ----

struct MoveSpec {
  std::string element;
  int start;
  int end;
  bool show = false;   // a plain show instead of a move: not of the family
};

struct CollectCase {
  std::string name;
  std::vector<MoveSpec> behaviors;
  int frame;
  std::vector<int> collected;   // document indexes, ascending
};

std::ostream& operator<<(std::ostream& out, const CollectCase& c) { return out << c.name; }

class MovementCollect : public ::testing::TestWithParam<CollectCase> {};

TEST_P(MovementCollect, OneMovementPerElement) {
  const CollectCase& c = GetParam();
  Player timeline;
  for (const auto& spec : c.behaviors) {
    if (spec.show) timeline.Add(std::make_unique<ShowElementBehavior>(spec.start, spec.end, spec.element));
    else timeline.Add(std::make_unique<KeyframeMoveBehavior>(spec.start, spec.end, spec.element));
  }
  auto collected = timeline.Indexes(timeline.CollectActive(RefreshState::Play, c.frame));
  std::sort(collected.begin(), collected.end());   // equal ranges have no defined order
  EXPECT_EQ(collected, c.collected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, MovementCollect,
    ::testing::Values(
        CollectCase{"NotBeforeItsStart", {{"A", 10, 20}}, 9, {}},
        CollectCase{"InRange", {{"A", 10, 20}}, 10, {0}},
        CollectCase{"OverButStillCollected", {{"A", 10, 20}}, 50, {0}},
        CollectCase{"LaterStartedMoveReplacesOneThatIsOver", {{"A", 0, 20}, {"A", 30, 40}}, 30, {1}},
        CollectCase{"BeforeTheLaterStartsTheEarlierHolds", {{"A", 0, 20}, {"A", 30, 40}}, 25, {0}},
        CollectCase{"LaterInRangeWinsInsideAnEarlierLongerOne", {{"A", 0, 30}, {"A", 10, 20}}, 15, {1}},
        CollectCase{"EarlierLongerOneHoldsBeforeTheLaterStarts", {{"A", 0, 30}, {"A", 10, 20}}, 5, {0}},
        // The later move is over but started after the earlier one: it keeps its place.
        CollectCase{"OverLaterMoveKeepsItsPlaceOverAnEarlierInRange", {{"A", 0, 30}, {"A", 10, 20}}, 25, {1}},
        // Earlier in the document but started later: it takes the over one's place.
        CollectCase{"EarlierInDocumentStartedLaterReplacesAnOverOne", {{"A", 30, 40}, {"A", 0, 20}}, 35, {0}},
        CollectCase{"EarlierInDocumentInRangeLosesToALaterInRange", {{"A", 0, 40}, {"A", 0, 40}}, 10, {1}},
        CollectCase{"MovesOfTwoElementsBothCollected", {{"A", 0, 20}, {"B", 5, 20}}, 10, {0, 1}},
        CollectCase{"AShowOfTheElementIsNotAMovement", {{"A", 0, 20}, {"A", 0, 20, true}}, 10, {0, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MovementTest, ReplacedMoveIsStoppedOnceAndDoesNotComeBack) {
  auto box = MakeObject("box");
  Player timeline;
  auto* outer = &timeline.Add(MakeMove<CountingMove>(0, 30, box.get()));
  auto* inner = &timeline.Add(MakeMove<CountingMove>(10, 20, box.get()));
  timeline.Refresh(Init, 0);
  for (int frame = 1; frame <= 35; ++frame) {
    Tick();
    timeline.Refresh(Play, frame);
    const auto expected = frame < 10 ? std::vector<int>{0} : std::vector<int>{1};
    ASSERT_EQ(timeline.Indexes(timeline.Active()), expected) << "at frame " << frame;
  }
  EXPECT_EQ(outer->stops, 1);
  EXPECT_EQ(inner->stops, 0);
  EXPECT_NEAR(X(*box), 20, 1e-4);   // the inner move's end pose holds
}

// ---- reading a keyframe item ----

TEST(KeyframeMoveItem, ReadsPosesAndIgnoresFurtherEntries) {
  core::LogCapture log;
  const nlohmann::json item = {{"id", "m"},
                               {"frame", 2},
                               {"endFrame", "8"},
                               {"elementId", "box"},
                               {"positions", {"(1,2,3)", "4, 5, 6", "7,8,9"}},
                               {"rotations", {"0,0.7071068,0,0.7071068", "0,0,0,1"}}};
  KeyframeMoveBehavior move(item);
  EXPECT_EQ(move.GetBehaviorType(), 2);
  EXPECT_EQ(move.GetStartFrame(), 2);
  EXPECT_EQ(move.GetEndFrame(), 8);
  EXPECT_EQ(move.GetElementId(), "box");
  ASSERT_EQ(move.positions.size(), 3u);
  EXPECT_EQ(move.positions[0], glm::vec3(1, 2, 3));
  EXPECT_EQ(move.positions[1], glm::vec3(4, 5, 6));
  ASSERT_EQ(move.rotations.size(), 2u);
  EXPECT_NEAR(move.rotations[0].y, 0.7071068f, 1e-6);   // x, y, z, w in text order
  EXPECT_NEAR(move.rotations[0].w, 0.7071068f, 1e-6);
  EXPECT_NE(dynamic_cast<IPausableBehavior*>(&move), nullptr);
}

TEST(KeyframeMoveItem, BadPoseTextsReadAsZeroAndIdentity) {
  core::LogCapture log;
  const nlohmann::json item = {{"positions", {"1,2", "1,2,3"}}, {"rotations", {"1,2,3", "0,0,0,1"}}};
  KeyframeMoveBehavior move(item);
  EXPECT_EQ(move.positions[0], glm::vec3(0));
  EXPECT_EQ(move.rotations[0], glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(log.contains("1,2 is invalid Vector3"));
  EXPECT_TRUE(log.contains("1,2,3 is invalid Quaternion"));
}

TEST(KeyframeMoveItem, MalformedItemsThrowTheirOwnMessage) {
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {{{"rotations", {"0,0,0,1", "0,0,0,1"}}}, "needs \"positions\""},
      {{{"positions", {"0,0,0", "1,1,1"}}}, "needs \"rotations\""},
      {{{"positions", nullptr}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}, "needs \"positions\""},
      {{{"positions", "0,0,0"}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}, "needs \"positions\""},
      {{{"positions", {"0,0,0"}}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}, "needs two positions and two rotations"},
      {{{"positions", {"0,0,0", "1,1,1"}}, {"rotations", {"0,0,0,1"}}}, "needs two positions and two rotations"},
      {{{"positions", nlohmann::json::array()}, {"rotations", nlohmann::json::array()}},
       "needs two positions and two rotations"},
  };
  for (const auto& [item, message] : cases) {
    SCOPED_TRACE(item.dump());
    try {
      KeyframeMoveBehavior move(item);
      ADD_FAILURE() << "no error";
    } catch (const ValueFormatError& error) {
      std::string expected = "KeyframeMoveBehavior ";
      expected += message;
      EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
  }
}

// ---- LookAtBehavior ----

TEST_F(MovementTest, LookAtItemAndBinding) {
  const nlohmann::json item = {{"frame", 1}, {"endFrame", 9}, {"elementId", "kid"}, {"targetId", "ball"}};
  LookAtBehavior look(item);
  EXPECT_EQ(look.GetBehaviorType(), 58);
  EXPECT_EQ(look.GetName(), "看");
  EXPECT_EQ(look.GetElementId(), "kid");
  EXPECT_EQ(look.GetElementIds(), std::vector<std::string>{"ball"});

  auto ball = MakeObject("ball");
  PlainElement sound(std::string("sound"));
  look.SetElements({ball.get()});
  EXPECT_EQ(look.target, ball.get());
  look.SetElements({&sound});   // not an object element
  EXPECT_EQ(look.target, nullptr);
  look.SetElements({nullptr});
  EXPECT_EQ(look.target, nullptr);

  FakeHumanoid kid(std::string("kid"));
  LookAtBehavior built(0, 5, &kid, ball.get());
  EXPECT_EQ(built.GetElementId(), "kid");
  EXPECT_EQ(built.targetId, "ball");
  EXPECT_EQ(built.target, ball.get());
  LookAtBehavior byIds(0, 5, std::string("kid"), std::string("ball"));
  EXPECT_EQ(byIds.GetElementIds(), std::vector<std::string>{"ball"});
}

TEST_F(MovementTest, LaterLookAtOfOneHumanoidWinsAndHandsBackWhenItEnds) {
  FakeHumanoid kid(std::string("kid"));
  auto ball = MakeObject("ball");
  auto cat = MakeObject("cat");
  Player timeline;
  auto& atBall = timeline.Add(std::make_unique<LookAtBehavior>(0, 30, &kid, ball.get()));
  timeline.Add(std::make_unique<LookAtBehavior>(10, 20, &kid, cat.get()));

  const std::vector<std::pair<int, std::vector<std::string>>> steps = {
      {5, {"look:ball"}},
      {6, {}},   // already looking: nothing again
      {15, {"release", "look:cat"}},
      {20, {}},
      {21, {"release", "look:ball"}},
      {31, {"release"}},
      {32, {}},
  };
  for (const auto& [frame, calls] : steps) {
    kid.calls.clear();
    timeline.Refresh(Play, frame);
    EXPECT_EQ(kid.calls, calls) << "at frame " << frame;
  }
  EXPECT_EQ(atBall.GetState(), BehaviorState::Sleep);
}

TEST_F(MovementTest, LookAtStatesAndOddElements) {
  FakeHumanoid kid(std::string("kid"));
  auto box = MakeObject("box");
  LookAtBehavior noTarget(0, 10, &kid, nullptr);
  noTarget.Refresh(Init, 0);
  EXPECT_EQ(noTarget.GetState(), BehaviorState::Drag);
  noTarget.Stop(1);
  noTarget.Stop(2);   // asleep: nothing to release
  EXPECT_EQ(kid.calls, (std::vector<std::string>{"look:none", "release"}));

  // On an element that is no humanoid the look-at only takes its states.
  LookAtBehavior onProp(0, 10, std::string("box"), std::string("kid"));
  onProp.SetElement(box.get());
  onProp.Refresh(Play, 0);
  EXPECT_EQ(onProp.GetState(), BehaviorState::Play);
  onProp.Stop(1);
  EXPECT_EQ(onProp.GetState(), BehaviorState::Sleep);
}

// ---- from a document ----

// A document read, loaded and played tick by tick: the factory makes the
// classes, loading binds them, and the timeline runs them on game time.
TEST_F(MovementTest, DocumentPlaysHideMoveAndLookAt) {
  auto result = CoursewareDocument::FromText(R"({"totalFrame": 30, "behaviors": [
    {"type": 1, "frame": 0, "endFrame": 4, "elementId": "box"},
    {"type": 2, "frame": 5, "endFrame": 15, "elementId": "box",
     "positions": ["0,0,0", "10,0,0"], "rotations": ["0,0,0,1", "0,0.7071068,0,0.7071068"]},
    {"type": 58, "frame": 0, "endFrame": 30, "elementId": "kid", "targetId": "ball"}]})");
  ASSERT_TRUE(result.ok()) << result.error;
  CoursewareTimeline& timeline = *result.timeline;
  timeline.elements.push_back(MakeObject("box"));
  auto* box = static_cast<TestObject*>(timeline.elements.back().get());
  timeline.elements.push_back(std::make_unique<FakeHumanoid>(std::string("kid")));
  auto* kid = static_cast<FakeHumanoid*>(timeline.elements.back().get());
  timeline.elements.push_back(MakeObject("ball"));

  timeline.LoadElements(0);
  frames(1);
  timeline.RefreshInit();
  EXPECT_FALSE(box->GetSceneObject()->activeSelf());
  EXPECT_EQ(kid->calls, std::vector<std::string>{"look:ball"});

  std::vector<float> xs;   // x of the box after each tick, from frame 1
  while (!timeline.IsAtEnd()) {
    Tick();
    timeline.StepFrame(false);
    timeline.RefreshPlay(RefreshState::Play);
    xs.push_back(X(*box));
    if (timeline.GetCurrentFrame() == 5) {
      EXPECT_TRUE(box->GetSceneObject()->activeSelf());
    }
  }
  ASSERT_EQ(xs.size(), 30u);
  EXPECT_EQ(xs[4], 0);               // frame 5: the glide of 1 s starts
  EXPECT_NEAR(xs[9], 5, 0.5);        // frame 10: half way on game time
  EXPECT_NEAR(xs[29], 10, 1e-4);     // held at the end pose
  EXPECT_NEAR(Yaw(Rot(*box)), 90, 0.1);
  EXPECT_EQ(kid->calls, std::vector<std::string>{"look:ball"});   // looked once, never released
}

// Too few poses leave the one move out (see the document tests); a move
// without its "positions" at all fails the whole document.
TEST(KeyframeMoveItem, DocumentWithoutPositionsIsAFailedDocument) {
  core::LogCapture log;
  auto result = CoursewareDocument::FromText(R"({"behaviors": [
    {"type": 2, "id": "m1", "rotations": ["0,0,0,1", "0,0,0,1"]}]})");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("KeyframeMoveBehavior needs \"positions\""), std::string::npos) << result.error;
  EXPECT_FALSE(log.containsPart("behavior is none"));
}

}  // namespace
