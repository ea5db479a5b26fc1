// The prop-hand behaviours on real humanoids (a small rig with its IK
// component) through the timeline's refresh protocol: picking up, putting
// down and handing over, each at once (init, drag, zero-length range) and
// played at 0.1 s refreshes as the hands arrive; the undo on a stop when
// the timeline jumps back; emptying a hand; characters that are not
// humanoids; reading the items. Frames are 1/30 s, so a tick is 3 frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "CoursewareTestDoubles.h"
#include "BehaviorPlayer.h"
#include "courseware/CoursewareBehavior.h"
#include "courseware/behaviours/MovementBehaviors.h"
#include "courseware/behaviours/PropHandBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"
#include "world/ik/ElementActionIK.h"
#include "world/ik/IKRig.h"

namespace {

constexpr auto Init = RefreshState::Init;
constexpr auto Drag = RefreshState::Drag;
constexpr auto Play = RefreshState::Play;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

using cwtest::TestProp;

class TestHuman : public HumanoidElement {
 public:
  using HumanoidElement::HumanoidElement;
  void Load(int, CompleteCallback done, ProgressCallback) override {
    if (done) done(*this);
  }
};

class PropHandTest : public EngineTest {
 protected:
  engine::SceneObject& Child(engine::SceneObject& parent, const char* name, glm::vec3 local) {
    auto& o = eng().createObject(name);
    o.transform().setParent(&parent.transform(), false);
    o.transform().setLocalPosition(local);
    return o;
  }

  /// A humanoid named `name` standing at `at`: spine, right hand with its anchor, take and back anchors.
  std::unique_ptr<TestHuman> MakeHuman(const char* id, const char* name, glm::vec3 at) {
    auto human = std::make_unique<TestHuman>(std::string(id));
    human->SetName(name);
    auto& root = eng().createObject(name);
    root.transform().setPosition(at);
    auto& pelvis = Child(root, "Pelvis", {0, 1, 0});
    auto& spine = Child(pelvis, "Spine", {0, 0.3f, 0});
    Child(spine, "Head", {0, 0.5f, 0});
    auto& hand = Child(spine, "RightHand", {0.4f, 0, 0});
    Child(hand, "RightHandAnchor", {0, 0, 0.05f});
    Child(spine, "RightHandTakeAnchor", {0.1f, 0, 0.25f});
    Child(spine, "BackAnchor", {0, 0, -0.2f});
    IKRig::Attach(root);
    human->SetSceneObject(&root);
    return human;
  }

  std::unique_ptr<TestProp> MakeProp(const char* id, glm::vec3 at) {
    auto prop = std::make_unique<TestProp>(std::string(id));
    auto& object = eng().createObject(id);
    object.transform().setPosition(at);
    prop->SetSceneObject(&object);
    return prop;
  }

  void Tick() { frames(3); }

  static engine::Transform& T(const ObjectElement& e) { return e.GetSceneObject()->transform(); }
  static engine::SceneObject* HandAnchor(const TestHuman& h) { return h.GetActionIK()->RightHand(); }
  static engine::SceneObject* Held(const TestHuman& h) { return h.GetActionIK()->RightHandOrnament(); }
  static bool Holding(const TestHuman& h) { return static_cast<bool>(h.GetActionIK()->DynamicEntity); }
  static bool OnAnchor(const ObjectElement& prop, engine::SceneObject* anchor) {
    return anchor && T(prop).parent() == &anchor->transform();
  }

  const glm::vec3 kLocal{0.1f, 0, 0};   // mounted at 0.165 (x 1.65 at scale 1)
  const glm::vec3 kEuler{0, 90, 0};
};

// ---- picking up ----

TEST_F(PropHandTest, AnImmediatePickUpIsDoneAtOnceAndTheGlideOntoTheAnchorEndsWithin02s) {
  struct Case {
    const char* name;
    int start, end;
    RefreshState refresh;
    int frame;
  };
  const Case cases[] = {{"init", 0, 10, Init, 0}, {"drag", 0, 10, Drag, 5}, {"zero-length range, played", 4, 4, Play, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
    auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
    {
      courseware_test::Player player;
      auto& pick = player.Add(std::make_unique<PickUpPropBehavior>(c.start, c.end, cup.get(), ann.get(),
                                                                   glm::vec3(0.5f, 0.8f, 0.5f), "RightHandAnchor",
                                                                   kLocal, kEuler));
      player.Refresh(c.refresh, c.frame);
      EXPECT_EQ(pick.phase, HandActionPhase::Done);
      EXPECT_TRUE(Holding(*ann)) << "the hand is in its holding pose at once";
      EXPECT_EQ(Held(*ann), cup->GetSceneObject());
      EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*ann)));
      frames(6);   // 0.2 s
      ExpectNear(T(*cup).localPosition(), kLocal * 1.65f);
      // Further refreshes of any kind change nothing but the state.
      player.Refresh(Play, c.frame + 1);
      EXPECT_EQ(pick.phase, HandActionPhase::Done);
      EXPECT_EQ(pick.GetState(), BehaviorState::Play);
    }
  }
}

// Played: the hand reaches at the first refresh, and the prop is mounted at
// the first 0.1 s refresh that sees the hand arrived (the arrival window
// lasts until the take-hold carry ends, however short it is). A refresh in
// which the cameras stay out is a playing one too: it never restarts the reach.
TEST_F(PropHandTest, APlayedPickUpMountsThePropAtTheFirstRefreshAfterTheHandArrives) {
  struct Case {
    const char* name;
    glm::vec3 propAt;   // the take anchor is at (0.1, 1.3, 0.25)
    RefreshState later;
  };
  const Case cases[] = {{"far prop", {0.6f, 0.6f, 0.8f}, Play},
                        {"prop at the chest (0.15 s carry)", {0.12f, 1.3f, 0.25f}, Play},
                        {"override-shoot refreshes", {0.6f, 0.6f, 0.8f}, RefreshState::OverrideShoot}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
    auto cup = MakeProp("cup", c.propAt);
    {
      courseware_test::Player player;
      auto& pick = player.Add(
          std::make_unique<PickUpPropBehavior>(10, 20, cup.get(), ann.get(), c.propAt, "RightHandAnchor", kLocal, kEuler));
      player.Refresh(Play, 10);
      EXPECT_EQ(pick.phase, HandActionPhase::FirstHand);
      EXPECT_EQ(T(*cup).parent(), nullptr);
      int frame = 10;
      bool sawArrival = false;
      while (!sawArrival && frame < 60) {
        Tick();
        ++frame;
        sawArrival = ann->IsHandActionMidway();
        player.Refresh(c.later, frame);
        if (!sawArrival) {
          EXPECT_EQ(pick.phase, HandActionPhase::FirstHand) << frame;
          EXPECT_EQ(T(*cup).parent(), nullptr) << frame;
        }
      }
      ASSERT_TRUE(sawArrival);
      EXPECT_NEAR(frame - 10, 10, 1) << "the reach takes about 1 s";
      EXPECT_EQ(pick.phase, HandActionPhase::Done);
      EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*ann)));
      frames(6);
      ExpectNear(T(*cup).localPosition(), kLocal * 1.65f);
    }
  }
}

// Scrubbing back: to the start frame the prop stays in the hand; one frame
// earlier the character drops it where it is and ends its hand action.
TEST_F(PropHandTest, ScrubbingBackBeforeAPickUpDropsThePropWhereItIs) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  auto& pick = player.Add(std::make_unique<PickUpPropBehavior>(10, 20, cup.get(), ann.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                               "RightHandAnchor", kLocal, kEuler));
  player.Refresh(Drag, 15);
  frames(6);
  player.Refresh(Drag, 10);
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*ann)));
  EXPECT_EQ(pick.phase, HandActionPhase::Done);

  const glm::vec3 where = T(*cup).position();
  player.Refresh(Drag, 9);
  EXPECT_EQ(pick.GetState(), BehaviorState::Sleep);
  EXPECT_EQ(pick.phase, HandActionPhase::Idle);
  EXPECT_EQ(T(*cup).parent(), nullptr);
  ExpectNear(T(*cup).position(), where);
  EXPECT_EQ(Held(*ann), nullptr);
  EXPECT_FALSE(Holding(*ann)) << "the hand action ended";
}

// Two pick-ups of one prop by P (10-20) and Q (30-40), scrubbed from 15 to
// 35: only Q's is collected, P's stop undoes nothing (35 is after its
// start) and the prop goes onto Q's anchor; after 40 Q's stays collected.
TEST_F(PropHandTest, TheLaterPickUpOfAPropTakesOverAndStaysCollectedAfterItsRange) {
  auto p = MakeHuman("p", "Pia", {0, 0, 0});
  auto q = MakeHuman("q", "Quin", {3, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  auto& byP = player.Add(std::make_unique<PickUpPropBehavior>(10, 20, cup.get(), p.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                              "RightHandAnchor", kLocal, kEuler));
  auto& byQ = player.Add(std::make_unique<PickUpPropBehavior>(30, 40, cup.get(), q.get(), glm::vec3(3.5f, 0.8f, 0.5f),
                                                              "BackAnchor", kLocal, kEuler));
  player.Refresh(Drag, 15);
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*p)));
  player.Refresh(Drag, 35);
  EXPECT_EQ(player.Active(), (CoursewareBehavior::List{&byQ}));
  EXPECT_EQ(byP.phase, HandActionPhase::Idle);
  EXPECT_TRUE(Holding(*p)) << "P's hand action is not undone";
  EXPECT_TRUE(OnAnchor(*cup, q->GetActionIK()->Back()));
  player.Refresh(Play, 45);
  EXPECT_EQ(player.Active(), (CoursewareBehavior::List{&byQ}));
  EXPECT_TRUE(byQ.IsDone());
}

// A prop-hand action competes only with the prop's other prop-hand actions:
// a keyframe move of the prop in range later in the document does not keep it out.
TEST_F(PropHandTest, APickUpIsCollectedBesideAKeyframeMoveOfTheSameProp) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  auto& pick = player.Add(std::make_unique<PickUpPropBehavior>(10, 20, cup.get(), ann.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                               "RightHandAnchor", kLocal, kEuler));
  auto& move = player.Add(std::make_unique<KeyframeMoveBehavior>(0, 30, cup.get()));
  const auto active = player.CollectActive(Drag, 15);
  EXPECT_EQ(active.size(), 2u);
  EXPECT_NE(std::find(active.begin(), active.end(), &pick), active.end());
  EXPECT_NE(std::find(active.begin(), active.end(), &move), active.end());
}

// ---- putting down ----

TEST_F(PropHandTest, AnImmediatePutDownPlacesThePropAndLogsStopHand) {
  struct Case {
    const char* name;
    int start, end;
    RefreshState refresh;
    int frame;
  };
  const Case cases[] = {{"init", 0, 10, Init, 0}, {"drag", 0, 10, Drag, 6}, {"zero-length range, played", 5, 5, Play, 5}};
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
    auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
    ann->TakeInstantly();
    ann->MountOrnament(cup->GetSceneObject(), "RightHandAnchor", kLocal, kEuler, false);
    {
      courseware_test::Player player;
      auto& put = player.Add(std::make_unique<PutDownPropBehavior>(c.start, c.end, "cup", "ann", glm::vec3(1, 0.5f, 0),
                                                                   glm::vec3(1, 0, 0), turned));
      put.SetElement(cup.get());
      put.SetElements({ann.get()});
      player.Refresh(c.refresh, c.frame);
      EXPECT_EQ(put.phase, HandActionPhase::Done);
      EXPECT_EQ(T(*cup).parent(), nullptr);
      ExpectNear(T(*cup).position(), {1, 0, 0});
      EXPECT_NEAR(std::abs(glm::dot(T(*cup).rotation(), turned)), 1.0f, 1e-4f);
      EXPECT_FALSE(Holding(*ann));
      EXPECT_TRUE(log.contains(std::to_string(c.frame) + "-->Ann StopHand"));
    }
  }
}

TEST_F(PropHandTest, APlayedPutDownCarriesThePropToTheHandPointThenPlacesIt) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  player.Add(std::make_unique<PickUpPropBehavior>(0, 0, cup.get(), ann.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                  "RightHandAnchor", kLocal, kEuler));
  auto& put = player.Add(std::make_unique<PutDownPropBehavior>(5, 30, cup.get(), ann.get(), glm::vec3(0.6f, 0.6f, 0.6f),
                                                               glm::vec3(0.6f, 0, 0.6f)));
  player.Refresh(Init, 0);
  int frame = 5;
  player.Refresh(Play, frame);
  EXPECT_EQ(put.phase, HandActionPhase::FirstHand);
  EXPECT_TRUE(log.contains("5-->Ann HandToPutdown"));
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*ann))) << "carried in the hand";
  while (put.phase != HandActionPhase::Done && frame < 60) {
    Tick();
    player.Refresh(Play, ++frame);
  }
  ASSERT_EQ(put.phase, HandActionPhase::Done);
  EXPECT_TRUE(log.contains(std::to_string(frame) + "-->Ann PutDown"));
  EXPECT_EQ(T(*cup).parent(), nullptr);
  ExpectNear(T(*cup).position(), {0.6f, 0, 0.6f});
  EXPECT_NEAR(std::abs(glm::dot(T(*cup).rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f)
      << "the element form's all-zero rotation poses as none";

  // A put-down undoes nothing when the timeline goes back before it.
  player.Refresh(Drag, 2);
  EXPECT_EQ(put.phase, HandActionPhase::Idle);
  EXPECT_TRUE(log.contains("2-->Ann Stop"));
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*ann))) << "the earlier pick-up mounts it again at once";
}

// ---- handing over ----

TEST_F(PropHandTest, APlayedHandOverGoesThroughBothHandsWithOneLogLinePerRefresh) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto bob = MakeHuman("bob", "Bob", {1.5f, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  player.Add(std::make_unique<PickUpPropBehavior>(0, 0, cup.get(), ann.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                  "RightHandAnchor", kLocal, kEuler));
  const glm::vec3 meet{0.75f, 1.2f, 0.6f};
  auto& give = player.Add(std::make_unique<HandOverPropBehavior>(5, 10, cup.get(), ann.get(), bob.get(), meet,
                                                                 "RightHandAnchor", kLocal, kEuler));
  player.Refresh(Init, 0);
  frames(6);
  log.clear();

  int frame = 5;
  player.Refresh(Play, frame);
  EXPECT_EQ(give.phase, HandActionPhase::FirstHand);
  std::vector<std::string> expected = {"5-->Ann HandToPutdownWithPause"};
  while (!give.IsDone() && frame < 80) {
    Tick();
    ++frame;
    const HandActionPhase before = give.phase;
    const bool aArrived = ann->IsHandActionMidway();
    const bool bArrived = bob->IsHandActionMidway();
    player.Refresh(Play, frame);
    const std::string f = std::to_string(frame);
    expected.push_back(f + "-->Ann " + (aArrived ? "True" : "False"));
    if (aArrived && before == HandActionPhase::FirstHand) {
      EXPECT_EQ(give.phase, HandActionPhase::SecondHand);
      expected.push_back(f + "-->Bob HandToPickup");
    } else if (bArrived && before == HandActionPhase::SecondHand) {
      EXPECT_EQ(give.phase, HandActionPhase::Done);
      expected.push_back(f + "-->Ann Handover To Bob , Start ShrinkHands Hand");
    } else {
      EXPECT_EQ(give.phase, before) << frame;
    }
  }
  ASSERT_TRUE(give.IsDone());
  EXPECT_GT(frame, 10) << "the hands, not the range, decide the length";
  EXPECT_EQ(log.texts(core::LogLevel::Warning), expected);
  EXPECT_EQ(Held(*ann), nullptr);
  EXPECT_EQ(Held(*bob), cup->GetSceneObject());
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*bob)));

  // Done: later refreshes only take their state, and log nothing.
  log.clear();
  player.Refresh(Play, frame + 1);
  EXPECT_TRUE(log.texts(core::LogLevel::Warning).empty());
}

// A refresh in which A has not arrived but B reports an arrival while the
// first hand still moves changes nothing.
TEST_F(PropHandTest, AHandOverIgnoresTheReceiversArrivalWhileTheGiversHandMoves) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto bob = MakeHuman("bob", "Bob", {1.5f, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  player.Add(std::make_unique<PickUpPropBehavior>(0, 0, cup.get(), ann.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                  "RightHandAnchor", kLocal, kEuler));
  // A's hand travels about 4 m (5 s); B reaches for a point 4 m away, so its carry back lasts long too.
  auto& give = player.Add(std::make_unique<HandOverPropBehavior>(5, 10, cup.get(), ann.get(), bob.get(),
                                                                 glm::vec3(0.1f, 1.3f, 4.3f), "RightHandAnchor", kLocal,
                                                                 kEuler));
  player.Refresh(Init, 0);
  player.Refresh(Play, 5);
  bob->ReachToTake({1.5f, 1.3f, 4.3f});
  for (int i = 0; i < 12 && !bob->IsHandActionMidway(); ++i) Tick();
  ASSERT_TRUE(bob->IsHandActionMidway());
  ASSERT_FALSE(ann->IsHandActionMidway());
  log.clear();
  player.Refresh(Play, 6);
  EXPECT_EQ(give.phase, HandActionPhase::FirstHand);
  EXPECT_EQ(log.texts(core::LogLevel::Warning), std::vector<std::string>{"6-->Ann False"});
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*ann)));
}

// The undo of a finished hand-over depends on where the timeline went.
TEST_F(PropHandTest, StoppingAFinishedHandOverUndoesByWhereTheTimelineWent) {
  struct Case {
    const char* name;
    int stopAt;
    bool bDrops;       // the receiver lets the prop go
    const char* line;  // the warning logged, or none
  };
  const Case cases[] = {{"back before it", 9, true, "9-->Ann And Bob Stop Before HandOver"},
                        {"inside its range", 15, false, nullptr},
                        {"after it", 25, false, "25-->Ann And Bob Stop Behind HandOver"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
    auto bob = MakeHuman("bob", "Bob", {1.5f, 0, 0});
    auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
    HandOverPropBehavior give(10, 20, cup.get(), ann.get(), bob.get(), glm::vec3(0.75f, 1.2f, 0.6f), "RightHandAnchor",
                              kLocal, kEuler);
    give.Refresh(Drag, 12);
    ASSERT_TRUE(give.IsDone());
    EXPECT_TRUE(log.contains("12-->Ann StopHand,Bob HandToPickupImmediate"));
    ann->ReachToTake({0.3f, 1, 0.3f});   // A busy with something else: "after it" ends that
    log.clear();
    give.Stop(c.stopAt);
    EXPECT_EQ(give.GetState(), BehaviorState::Sleep);
    EXPECT_EQ(give.phase, HandActionPhase::Idle);
    EXPECT_EQ(Held(*bob) == nullptr, c.bDrops);
    EXPECT_EQ(Holding(*bob), !c.bDrops);
    EXPECT_EQ(Holding(*ann), c.stopAt <= 20) << "only after the range is the giver's hand action ended";
    if (c.line) EXPECT_EQ(log.texts(core::LogLevel::Warning), std::vector<std::string>{c.line});
    else EXPECT_TRUE(log.texts(core::LogLevel::Warning).empty());
    // A second stop finds it no longer done and undoes nothing more.
    log.clear();
    give.Stop(c.stopAt);
    EXPECT_TRUE(log.texts(core::LogLevel::Warning).empty());
  }
}

// Across a hand-over: going back before it makes the receiver drop the prop,
// and the giver's earlier pick-up mounts it on the giver again at once.
TEST_F(PropHandTest, ScrubbingBackAcrossAHandOverGivesThePropBackToTheGiver) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto bob = MakeHuman("bob", "Bob", {1.5f, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  auto& pick = player.Add(std::make_unique<PickUpPropBehavior>(0, 4, cup.get(), ann.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                               "RightHandAnchor", kLocal, kEuler));
  auto& give = player.Add(std::make_unique<HandOverPropBehavior>(10, 20, cup.get(), ann.get(), bob.get(),
                                                                 glm::vec3(0.75f, 1.2f, 0.6f), "RightHandAnchor", kLocal,
                                                                 kEuler));
  player.Refresh(Drag, 15);
  EXPECT_EQ(player.Active(), (CoursewareBehavior::List{&give}));
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*bob)));
  player.Refresh(Drag, 5);
  EXPECT_EQ(player.Active(), (CoursewareBehavior::List{&pick}));
  EXPECT_FALSE(Holding(*bob));
  EXPECT_EQ(Held(*bob), nullptr);
  EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*ann)));
  EXPECT_TRUE(pick.IsDone());
}

// An action of the prop that starts while a hand-over is still under way
// takes the prop over: the hand-over's hands stop where they are and let
// the prop go there, nobody is left holding out or reaching, and the next
// action starts from a free prop: a put-down places it, a hand-over from
// the same giver to someone else gives it to them (at once: the giver's
// hand has nothing left to hold out).
TEST_F(PropHandTest, AHandOverCutByALaterActionLetsThePropGoAndTheLaterActionEndsWithIt) {
  enum class Next { PutDownByAnn, PutDownByBob, HandOverToCid };
  struct Case {
    const char* name;
    HandActionPhase cutIn;   // how far the hand-over got
    Next next;
  };
  const Case cases[] = {{"giver still holding out, giver puts down", HandActionPhase::FirstHand, Next::PutDownByAnn},
                        {"receiver reaching, receiver puts down", HandActionPhase::SecondHand, Next::PutDownByBob},
                        {"receiver reaching, giver puts down", HandActionPhase::SecondHand, Next::PutDownByAnn},
                        {"giver still holding out, giver hands it to Cid", HandActionPhase::FirstHand,
                         Next::HandOverToCid}};
  const glm::vec3 place{0.8f, 0, 1.2f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
    auto bob = MakeHuman("bob", "Bob", {1.5f, 0, 0});
    auto cid = MakeHuman("cid", "Cid", {0, 0, 1.5f});
    auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
    {
      courseware_test::Player player;
      player.Add(std::make_unique<PickUpPropBehavior>(0, 0, cup.get(), ann.get(), glm::vec3(0.5f, 0.8f, 0.5f),
                                                      "RightHandAnchor", kLocal, kEuler));
      auto& give = player.Add(std::make_unique<HandOverPropBehavior>(5, 40, cup.get(), ann.get(), bob.get(),
                                                                     glm::vec3(0.75f, 1.2f, 0.6f), "RightHandAnchor",
                                                                     kLocal, kEuler));
      PropHandBehavior* next = nullptr;
      if (c.next == Next::HandOverToCid) {
        next = &player.Add(std::make_unique<HandOverPropBehavior>(40, 90, cup.get(), ann.get(), cid.get(),
                                                                  glm::vec3(0.4f, 1.2f, 0.9f), "RightHandAnchor",
                                                                  kLocal, kEuler));
      } else {
        TestHuman* putter = c.next == Next::PutDownByAnn ? ann.get() : bob.get();
        next = &player.Add(std::make_unique<PutDownPropBehavior>(40, 90, cup.get(), putter,
                                                                 glm::vec3(0.8f, 0.5f, 1.2f), place));
      }
      player.Refresh(Init, 0);
      frames(6);
      int frame = 5;
      player.Refresh(Play, frame);
      while (give.phase != c.cutIn && frame < 30) {
        Tick();
        player.Refresh(Play, ++frame);
      }
      ASSERT_EQ(give.phase, c.cutIn);
      Tick();

      player.Refresh(Play, 40);   // the later action starts: the hand-over is stopped before it was done
      EXPECT_EQ(player.Active(), (CoursewareBehavior::List{next}));
      EXPECT_EQ(give.phase, HandActionPhase::Idle);
      EXPECT_TRUE(log.contains("40-->Ann And Bob Stop During HandOver"));
      EXPECT_FALSE(OnAnchor(*cup, HandAnchor(*ann))) << "the giver let the prop go";
      EXPECT_EQ(Held(*bob), nullptr);
      frame = 40;
      while (!next->IsDone() && frame < 90) {
        Tick();
        player.Refresh(Play, ++frame);
      }
      ASSERT_TRUE(next->IsDone());
      frames(30);   // a second later nothing has taken it back
      if (c.next == Next::HandOverToCid) {
        EXPECT_TRUE(OnAnchor(*cup, HandAnchor(*cid)));
        EXPECT_EQ(Held(*cid), cup->GetSceneObject());
      } else {
        EXPECT_EQ(T(*cup).parent(), nullptr);
        ExpectNear(T(*cup).position(), place);
        EXPECT_FALSE(Holding(*ann));
      }
      EXPECT_EQ(Held(*ann), nullptr);
      EXPECT_EQ(Held(*bob), nullptr);
      EXPECT_FALSE(Holding(*bob));
      EXPECT_FALSE(ann->IsHandActionMidway()) << "no hand is left waiting at its point";
      EXPECT_FALSE(bob->IsHandActionMidway());
    }
  }
}

// ---- emptying a hand ----

TEST_F(PropHandTest, StopHandActionDropsAHeldPropAtItsFirstRefreshOnly) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  courseware_test::Player player;
  auto& stop = player.Add(std::make_unique<StopHandActionBehavior>(10, 12, ann.get()));

  // Holding nothing: nothing changes.
  player.Refresh(Play, 10);
  EXPECT_EQ(stop.GetState(), BehaviorState::Play);
  EXPECT_FALSE(Holding(*ann));

  ann->TakeInstantly();
  ann->MountOrnament(cup->GetSceneObject(), "RightHandAnchor", kLocal, kEuler, false);
  const glm::vec3 where = T(*cup).position();
  player.Refresh(Drag, 11);
  EXPECT_EQ(stop.GetState(), BehaviorState::Drag);
  EXPECT_EQ(Held(*ann), nullptr);
  EXPECT_FALSE(Holding(*ann));
  EXPECT_EQ(T(*cup).parent(), nullptr);
  ExpectNear(T(*cup).position(), where);

  // Collected only in range.
  player.Refresh(Play, 13);
  EXPECT_TRUE(player.Active().empty());
  EXPECT_EQ(stop.GetState(), BehaviorState::Sleep);
}

// ---- characters that are not humanoids ----

// A document may name a prop, an unknown id or nothing where a character
// belongs: the action is skipped (logged once) and nothing moves.
TEST_F(PropHandTest, APropHandActionWithoutItsHumanoidsIsSkippedAndLoggedOnce) {
  auto ann = MakeHuman("ann", "Ann", {0, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  auto box = MakeProp("box", {2, 0, 0});
  std::vector<std::unique_ptr<CoursewareBehavior>> behaviors;
  behaviors.push_back(std::make_unique<PickUpPropBehavior>(0, 10, "cup", "box", glm::vec3(0), "RightHandAnchor", kLocal,
                                                           kEuler));
  behaviors.push_back(std::make_unique<PutDownPropBehavior>(0, 10, "cup", "", glm::vec3(1), glm::vec3(1),
                                                            glm::quat(1, 0, 0, 0)));
  behaviors.push_back(std::make_unique<HandOverPropBehavior>(0, 10, "cup", "ann", "box", glm::vec3(1), "RightHandAnchor",
                                                             kLocal, kEuler));
  auto bind = [&](CoursewareBehavior& b) {
    b.SetElement(cup.get());
    std::vector<CoursewareElement*> elements;
    for (const std::string& id : dynamic_cast<IMultiElementBehavior&>(b).GetElementIds())
      elements.push_back(id == "ann" ? static_cast<CoursewareElement*>(ann.get())
                                     : id == "box" ? static_cast<CoursewareElement*>(box.get()) : nullptr);
    dynamic_cast<IMultiElementBehavior&>(b).SetElements(elements);
  };
  for (auto& b : behaviors) {
    SCOPED_TRACE(b->GetBehaviorType());
    bind(*b);
    log.clear();
    for (auto [refresh, frame] : {std::pair{Init, 0}, std::pair{Play, 1}, std::pair{Play, 2}, std::pair{Drag, 5}}) {
      b->Refresh(refresh, frame);
      EXPECT_EQ(b->GetState(), refresh == Play ? BehaviorState::Play : BehaviorState::Drag);
    }
    b->Stop(0);
    EXPECT_EQ(dynamic_cast<PropHandBehavior&>(*b).phase, HandActionPhase::Idle);
    EXPECT_EQ(log.texts(core::LogLevel::Warning).size(), 1u + (b->GetBehaviorType() == 52 ? 1u : 0u))
        << "one line for the missing humanoid (and the put-down's stop line)";
    EXPECT_EQ(T(*cup).parent(), nullptr);
    ExpectNear(T(*cup).position(), {0.5f, 0.8f, 0.5f});
    EXPECT_FALSE(Holding(*ann));
  }

  StopHandActionBehavior onProp(0, 10, "box");
  onProp.SetElement(box.get());
  onProp.Refresh(Play, 0);
  EXPECT_EQ(onProp.GetState(), BehaviorState::Play);
}

// ---- reading the items ----

TEST_F(PropHandTest, TheFactoryReadsTheItemsOfEachType) {
  using nlohmann::json;
  const json common = {{"frame", 2}, {"endFrame", "8"}, {"elementId", "cup"}};
  json pick = common;
  pick.update({{"humanId", "ann"}, {"position", "1,2,3"}, {"anchor", "BackAnchor"}, {"localPosition", "0.1,0,0"},
               {"localEuler", "0,90,0"}});
  json put = common;
  put.update({{"humanId", "ann"}, {"handPosition", "1,1,0"}, {"placePosition", "1,0,0"}, {"rotation", "0,0,0,1"}});
  json give = common;
  give.update({{"humanAId", "ann"}, {"humanBId", "bob"}, {"handPosition", "0.5,1,0"}, {"anchor", "RightHandAnchor"},
               {"localPosition", "0,0,0"}, {"localEuler", "0,0,0"}});

  auto p = CoursewareBehavior::Create(51, pick);
  auto* asPick = dynamic_cast<PickUpPropBehavior*>(p.get());
  ASSERT_NE(asPick, nullptr);
  EXPECT_EQ(asPick->GetEndFrame(), 8);
  EXPECT_EQ(asPick->GetElementIds(), std::vector<std::string>{"ann"});
  ExpectNear(asPick->position, {1, 2, 3});
  EXPECT_EQ(asPick->anchor, "BackAnchor");
  ExpectNear(asPick->localEuler, {0, 90, 0});
  EXPECT_EQ(asPick->phase, HandActionPhase::Idle);

  auto d = CoursewareBehavior::Create(52, put);
  auto* asPut = dynamic_cast<PutDownPropBehavior*>(d.get());
  ASSERT_NE(asPut, nullptr);
  ExpectNear(asPut->placePosition, {1, 0, 0});
  EXPECT_EQ(asPut->rotation, glm::quat(1, 0, 0, 0));

  auto g = CoursewareBehavior::Create(53, give);
  auto* asGive = dynamic_cast<HandOverPropBehavior*>(g.get());
  ASSERT_NE(asGive, nullptr);
  EXPECT_EQ(asGive->GetElementIds(), (std::vector<std::string>{"ann", "bob"}));

  auto s = CoursewareBehavior::Create(54, common);
  ASSERT_NE(dynamic_cast<StopHandActionBehavior*>(s.get()), nullptr);
  EXPECT_EQ(s->GetBehaviorType(), 54);

  // A missing vector or rotation key is an unreadable item; absent texts are none.
  struct Missing {
    int type;
    json item;
    const char* key;
  };
  for (const Missing& m : {Missing{51, pick, "localEuler"}, Missing{52, put, "rotation"},
                           Missing{53, give, "handPosition"}, Missing{51, pick, "position"}}) {
    SCOPED_TRACE(m.key);
    json item = m.item;
    item.erase(m.key);
    EXPECT_THROW(CoursewareBehavior::Create(m.type, item), ValueFormatError);
  }
  json noTexts = pick;
  noTexts.erase("humanId");
  noTexts.erase("anchor");
  auto bare = CoursewareBehavior::Create(51, noTexts);
  EXPECT_EQ(dynamic_cast<PickUpPropBehavior&>(*bare).GetElementIds(), std::vector<std::string>{""});
  // A vector text of the wrong length is logged and read as zero.
  json shortVector = pick;
  shortVector["position"] = "1,2";
  auto shortOne = CoursewareBehavior::Create(51, shortVector);
  ExpectNear(dynamic_cast<PickUpPropBehavior&>(*shortOne).position, {0, 0, 0});
  EXPECT_TRUE(log.containsPart("invalid Vector3"));
}

}  // namespace
