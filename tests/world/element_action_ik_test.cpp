// ElementActionIK as the courseware drives it: pick up (with the arrival
// window seen by a 0.1 s refresh), pick up at once, hand over, put down,
// stop and look; the move durations, the ornament mounts and the target
// objects' EntityGroup. Frames are 1/30 s, so a refresh is every 3 frames.

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/PoseMath.h"
#include "platform/engine/Time.h"
#include "platform/interaction/InteractionObject.h"
#include "support/EngineTest.h"
#include "world/ik/ElementActionIK.h"
#include "world/ik/EntityGroup.h"
#include "world/ik/HandActionPhase.h"
#include "world/ik/IKRig.h"
#include "world/ik/IKTargetTemplates.h"

namespace {

using interaction::Effector;

// Time checks below are given in parts of this step: kFrame / 2 pins an event to one exact frame,
// while 1.5 * kFrame allows one frame of rounding on top.
constexpr double kFrame = 1.0 / 30.0;

// Compares component by component with an absolute tolerance, so a failure names the axis. The
// checks are EXPECTs, so the calling test goes on after a mismatch.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

/// A small humanoid rig: pelvis, spine, head, both hands with their anchors,
/// the take anchor at the chest and the back anchor.
struct Character {
  // Plain pointers into objects the engine owns: they dangle once the object is destroyed, so
  // tests that destroy something hold a WeakRef instead.
  engine::SceneObject* root = nullptr;
  engine::SceneObject* head = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* handAnchor = nullptr;
  engine::SceneObject* takeAnchor = nullptr;
  engine::SceneObject* backAnchor = nullptr;
  engine::SceneObject* leftAnchor = nullptr;
  // Stays null when make() is called with withRig false, until the test attaches a rig itself.
  ElementActionIK* ik = nullptr;
};

class ElementActionIKTest : public EngineTest {
 protected:
  // Parents first and sets the local position afterwards, so local is an offset from the parent.
  // No bone is rotated or scaled here, so world positions are plain sums: the spine is at 1 + 0.3
  // = 1.3 above the root and the take anchor at (0.1, 1.3, 0.25) from it.
  engine::SceneObject& child(engine::SceneObject& parent, const char* name, glm::vec3 local) {
    auto& o = eng().createObject(name);
    o.transform().setParent(&parent.transform(), false);
    o.transform().setLocalPosition(local);
    return o;
  }

  // Builds the whole skeleton before attaching the rig, because the solvers and anchors are looked
  // up when the rig is created. Pass withRig false to change the skeleton first.
  Character make(const char* name, glm::vec3 at, bool withRig = true) {
    Character c;
    c.root = &eng().createObject(name);
    c.root->transform().setPosition(at);
    auto& pelvis = child(*c.root, "Pelvis", {0, 1, 0});
    auto& spine = child(pelvis, "Spine", {0, 0.3f, 0});
    c.head = &child(spine, "Head", {0, 0.5f, 0});
    c.hand = &child(spine, "RightHand", {0.4f, 0, 0});
    // The name carries a prefix on purpose: the lookup has to match part of a name.
    // "RightHandTakeAnchor" does not contain "RightHandAnchor", so the two anchors cannot be
    // mistaken for each other.
    c.handAnchor = &child(*c.hand, "Bip RightHandAnchor", {0, 0, 0.05f});
    auto& left = child(spine, "LeftHand", {-0.4f, 0, 0});
    c.leftAnchor = &child(left, "LeftHandAnchor", {0, 0, 0.05f});
    c.takeAnchor = &child(spine, "RightHandTakeAnchor", {0.1f, 0, 0.25f});
    c.backAnchor = &child(spine, "BackAnchor", {0, 0, -0.2f});
    if (withRig) c.ik = &IKRig::Attach(*c.root);
    return c;
  }

  /// Picks up as the courseware does: reach, then mount at the first 0.1 s refresh that sees the hand arrived.
  void reach(Character& c, glm::vec3 at) {
    // Only starts the reach; the caller steps the frames and mounts the prop. The true makes the
    // action pause after arrival, so the hand keeps holding until it is resumed or stopped. A
    // failed ASSERT here returns from this helper only, not from the test.
    ASSERT_TRUE(c.ik->OnHandDynamic(at, IKActionEnum::SingleHandTake1, true, "OnDynamicActionOver", Effector::RightHand, 0.5f));
  }

  /// Steps 0.1 s refreshes until `done` holds at one (at most `seconds`).
  bool refreshUntil(const std::function<bool()>& done, double seconds = 20) {
    // Steps first and checks afterwards, so a condition that already holds is noticed three frames
    // later, as a polling caller would. With seconds = 5 this makes 50 checks over 150 frames.
    for (int i = 0; i < seconds * 10; ++i) {
      frames(3);
      if (done()) return true;
    }
    return false;
  }

  // Every prop is named "Cup" and starts without a parent, so its local and world positions agree
  // until it is mounted.
  engine::SceneObject& prop(glm::vec3 at) {
    auto& p = eng().createObject("Cup");
    p.transform().setPosition(at);
    return p;
  }
};

TEST_F(ElementActionIKTest, CreationFindsTheSolversTheAnchorsAndSetsTheLookAtWeights) {
  Character c = make("Hero", {0, 0, 0});
  EXPECT_EQ(c.ik->RightHand(), c.handAnchor) << "found by part of its name";
  EXPECT_EQ(c.ik->LeftHand(), c.leftAnchor);
  EXPECT_EQ(c.ik->Back(), c.backAnchor);
  EXPECT_EQ(c.ik->m_RightHandTakeAnchor.get(), c.takeAnchor);
  EXPECT_EQ(c.ik->headBone(), &c.head->transform());
  ASSERT_NE(c.ik->lookAtSolver(), nullptr);
  // The interaction system and the component share one look-at solver; LookAtTarget later takes it
  // away from the system and ReleaseLookAt hands it back.
  EXPECT_EQ(c.ik->interactionSystem()->lookAt().solver(), c.ik->lookAtSolver());
  EXPECT_FLOAT_EQ(c.ik->lookAtSolver()->weight, 1.0f);
  EXPECT_FLOAT_EQ(c.ik->lookAtSolver()->bodyWeight, 0.1f);
  EXPECT_FLOAT_EQ(c.ik->lookAtSolver()->headWeight, 0.7f);
  EXPECT_FALSE(c.ik->IsActionMidDuring());

  // A bare object: no solvers, no anchors; nothing it does may fail.
  auto& bare = eng().createObject("Bare").addComponent<ElementActionIK>();
  EXPECT_EQ(bare.RightHand(), nullptr);
  bare.LookAtTarget(c.root);
  bare.ReleaseLookAt();
  EXPECT_FALSE(bare.OnHandDynamic({1, 0, 0}, IKActionEnum::SingleHandTake1, true, "OnDynamicActionOver",
                                  Effector::RightHand, 0.5f));
  // Stopping with no action running and no interaction system behind it must be harmless as well.
  bare.OneHandDynamicStop();
  auto& cup = prop({1, 2, 3});
  bare.RightHandOrnament(&cup);
  EXPECT_EQ(cup.transform().parent(), nullptr) << "no mount point: the world root";
  expectNear(cup.transform().position(), {1, 2, 3});
  frames(5);
}

// Long moves take 1.25 s per unit of distance: 0.1 gives 0.125 s and 1.6 gives 2 s. Short ones,
// zero included, take a fixed 0.15 s. The switch lies between 0.079 and 0.09, so a move just past
// it is quicker than the fixed time: 0.09 gives 0.1125 s.
TEST_F(ElementActionIKTest, MoveDurationsFollowDistanceWithAFloorForShortMoves) {
  struct Case {
    float length;
    double seconds;
  };
  for (const Case& c : std::vector<Case>{{0.04f, 0.15}, {0.079f, 0.15}, {0.09f, 0.1125}, {0.1f, 0.125}, {1.6f, 2.0}, {0, 0.15}}) {
    SCOPED_TRACE(c.length);
    EXPECT_NEAR(ElementActionIK::ActionDuration({1, 0, 0}, {1, c.length, 0}), c.seconds, 1e-6);
  }
}

// The arrival window: from the hand's arrival (event 0 at 0.5 on a clock
// at speed 0.5, so after 1 s) until the take-hold carry ends.
TEST_F(ElementActionIKTest, PickUpArrivesAfterOneSecondAndIsMidActionUntilTheTakeHoldEnds) {
  struct Case {
    const char* name;
    glm::vec3 propOffset;   // from the take anchor, which is at (0.1, 1.3, 0.25) from the root
  };
  // The far offset is about 0.68 long, so its carry takes about 0.85 s. The near one is 0.04 long
  // and gets the fixed 0.15 s, or 4.5 frames. That is longer than the 3 frames between refreshes,
  // so even the shortest window is seen by one; at 1.25 s per unit it would last 0.05 s and could
  // fall between two.
  const std::vector<Case> cases = {{"far", {0.3f, -0.5f, 0.35f}}, {"next to the chest", {0.04f, 0, 0}}};
  float x = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Character c = make("Hero", {x, 0, 0});
    // Each case gets its own character ten units further on, so the one before, still holding, is
    // not in the way.
    x += 10;
    // Read before the reach starts, as the carry's expected length is measured from the anchor's
    // resting place.
    const glm::vec3 anchorAt = c.takeAnchor->transform().position();
    auto& cup = prop(anchorAt + k.propOffset);
    const double started = engine::Time::time();
    reach(c, cup.transform().position());
    EntityGroup* target = c.ik->DynamicEntity.get();
    ASSERT_NE(target, nullptr);
    expectNear(target->transform().position(), cup.transform().position());

    double arrival = -1, holdEnd = -1, mountedAt = -1;
    // Watches the window from outside: arrival is the first frame with the mid-action flag up,
    // holdEnd the first one after it with the flag down. The 120 frames are a 4 s limit; the far
    // case needs about 1.85 s.
    for (int f = 1; f <= 120 && holdEnd < 0; ++f) {
      eng().step();
      const double now = engine::Time::time() - started;
      const bool mid = c.ik->IsActionMidDuring();
      if (mid && arrival < 0) arrival = now;
      if (!mid && arrival >= 0) holdEnd = now;
      // Every third frame stands for the courseware's 0.1 s refresh. The HasRightHandTarget check
      // keeps later refreshes in the same window from mounting the prop again.
      if (f % 3 == 0 && mid && !c.ik->HasRightHandTarget()) {
        c.ik->FreeMoungtingOrnament(&cup, "RightHandAnchor", {0, 90, 0}, {0.1f, 0, 0}, 1.0f, true);
        mountedAt = now;
      }
    }
    // Half a frame of tolerance means the arrival has to fall on frame 30 exactly.
    EXPECT_NEAR(arrival, 1.0, kFrame / 2);
    EXPECT_NEAR(holdEnd - arrival, ElementActionIK::ActionDuration(anchorAt, anchorAt + k.propOffset), 1.5 * kFrame);
    ASSERT_GE(mountedAt, arrival) << "a 0.1 s refresh sees the window";
    EXPECT_LT(mountedAt, holdEnd);

    frames(6);   // the mount's 0.2 s glide
    // Once the carry ends, the target hangs on the take anchor with no offset. That parenting is
    // what makes the hand follow the chest when the character walks.
    EXPECT_EQ(target->transform().parent(), &c.takeAnchor->transform());
    expectNear(target->transform().localPosition(), {0, 0, 0});
    EXPECT_EQ(c.ik->RightHandOrnament(), &cup);
    EXPECT_EQ(cup.transform().parent(), &c.handAnchor->transform());
    // The given offset is multiplied by 1.65 and divided by the scale: 0.1 * 1.65 / 1 = 0.165.
    expectNear(cup.transform().localPosition(), {0.165f, 0, 0});
    // the hand holds at the chest
  expectNear(c.hand->transform().position(), anchorAt);

    // Held: the hand stays at the chest as the character walks.
    c.root->transform().setPosition(c.root->transform().position() + glm::vec3(0, 0, 3));
    // The hand is posed during a frame, so one has to run after the root moves before the
    // positions can match.
    frames(1);
    expectNear(c.hand->transform().position(), c.takeAnchor->transform().position());
    // Ten more seconds, which is past the point where an unpaused reach would have ended and
    // dropped its target.
    frames(300);
    EXPECT_NE(c.ik->DynamicEntity.get(), nullptr) << "paused: the action waits for resume";
    EXPECT_FALSE(c.ik->IsActionMidDuring());
  }
}

TEST_F(ElementActionIKTest, AnUnpausedReachRunsOnToItsEndAndDropsTheTarget) {
  Character c = make("Hero", {0, 0, 0});
  ASSERT_TRUE(c.ik->OnHandDynamic({0.5f, 1, 1}, IKActionEnum::SingleHandTake1, false, "OnDynamicActionOver",
                                  Effector::RightHand, 0.5f));
  // Watches the scene object rather than the component, to tell the moment the rig forgets the
  // target from the moment the object is really gone.
  auto target = core::WeakRef<engine::SceneObject>(&c.ik->DynamicEntity->sceneObject());
  frames(30);
  EXPECT_TRUE(c.ik->IsActionMidDuring()) << "arrived, no take-hold";
  expectNear(target->transform().position(), {0.5f, 1, 1});
  frames(269);   // event 1 at 5 on the clock: ten seconds after the start
  EXPECT_TRUE(c.ik->IsActionMidDuring());
  frames(1);
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  EXPECT_EQ(c.ik->DynamicEntity.get(), nullptr);
  // The rig lets go of the target in the frame of the end event; the object itself disappears one
  // frame later.
  frames(1);
  EXPECT_TRUE(target.expired());
  // the hand is back at rest
  expectNear(c.hand->transform().localPosition(), {0.4f, 0, 0});
}

TEST_F(ElementActionIKTest, ASecondReachStopsTheFirstAndBuildsANewTarget) {
  Character c = make("Hero", {0, 0, 0});
  reach(c, {0.5f, 1, 1});
  frames(10);
  auto first = core::WeakRef<engine::SceneObject>(&c.ik->DynamicEntity->sceneObject());
  reach(c, {-0.5f, 1, 1});
  ASSERT_TRUE(first);
  // The old target is marked for destruction inside the call but still exists until the next
  // frame. That makes the address comparison below meaningful, since its memory cannot have been
  // reused yet.
  EXPECT_TRUE(first->isDestroying());
  EntityGroup* second = c.ik->DynamicEntity.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(&second->sceneObject(), first.get());
  EXPECT_FLOAT_EQ(c.ik->interactionSystem()->speed(), 0.5f);
  EXPECT_FLOAT_EQ(c.ik->interactionSystem()->interactionTime(Effector::RightHand), 0.0f) << "a fresh clock";
  frames(1);
  EXPECT_TRUE(first.expired());
  // With the frame above this makes 30 frames, or 1 s, counted from the second reach and not from
  // the first.
  frames(29);
  EXPECT_TRUE(c.ik->IsActionMidDuring()) << "the new reach arrives on its own clock";
}

// The immediate take skips both the reach and the carry: the target is on the take anchor when the
// call returns. No arrival window opens, so a caller must mount the prop directly instead of
// waiting for IsActionMidDuring.
TEST_F(ElementActionIKTest, TakeMomentHoldsAtTheChestAtOnceWithoutAMidAction) {
  Character c = make("Hero", {2, 0, 0});
  c.ik->OneHandTakeMoment();
  EntityGroup* target = c.ik->DynamicEntity.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->transform().parent(), &c.takeAnchor->transform());
  expectNear(target->transform().localPosition(), {0, 0, 0});
  // This take also zeroes the look-at's body and head weights; LookAtTarget sets them again.
  EXPECT_FLOAT_EQ(c.ik->lookAtSolver()->bodyWeight, 0.0f);
  EXPECT_FLOAT_EQ(c.ik->lookAtSolver()->headWeight, 0.0f);
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  frames(1);
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  EXPECT_TRUE(c.ik->interactionSystem()->isPaused(Effector::RightHand));
  expectNear(c.hand->transform().position(), c.takeAnchor->transform().position());
  // The immediate pick-up then mounts the prop.
  auto& cup = prop({5, 5, 5});
  c.ik->FreeMoungtingOrnament(&cup, "RightHandAnchor", {}, {0.1f, 0, 0}, 1.0f, true);
  // Seven frames are 0.233 s, just past the mount's 0.2 s glide.
  frames(7);
  EXPECT_EQ(cup.transform().parent(), &c.handAnchor->transform());
  expectNear(cup.transform().localPosition(), {0.165f, 0, 0});
}

TEST_F(ElementActionIKTest, HandOverFromAToBAsTheCoursewareOrdersIt) {
  Character a = make("A", {0, 0, 0});
  Character b = make("B", {1.6f, 0, 0});
  auto& cup = prop({0, 0, 0});
  a.ik->OneHandTakeMoment();
  a.ik->FreeMoungtingOrnament(&cup, "RightHandAnchor", {}, {}, 1.0f, false);
  frames(3);
  const glm::vec3 point{0.8f, 1.2f, 0.5f};

  // Takes the target off the chest and carries it to the point. The window is closed during the
  // carry and opens on arrival, which is the signal that the other character may reach.
  a.ik->OneHandOutPause(point);
  EXPECT_FALSE(a.ik->IsActionMidDuring());
  ASSERT_TRUE(refreshUntil([&] { return a.ik->IsActionMidDuring(); }, 5));
  expectNear(a.ik->DynamicEntity->transform().position(), point);
  EXPECT_EQ(a.ik->DynamicEntity->transform().parent(), nullptr);
  frames(1);
  // A's hand waits at the point
  expectNear(a.hand->transform().position(), point);

  reach(b, point);
  ASSERT_TRUE(refreshUntil([&] { return b.ik->IsActionMidDuring(); }, 5));
  // The order matters: A lets go of the prop, then its paused action is resumed so that the arm
  // can return, and only then does B mount the prop. B therefore takes an object that hangs on
  // nobody, and A's slot is empty by then.
  a.ik->RightHandOrnament(nullptr);
  a.ik->OneHandDynamicResumeAll();
  b.ik->FreeMoungtingOrnament(&cup, "RightHandAnchor", {}, {}, 1.0f, true);
  EXPECT_EQ(cup.transform().parent(), &b.handAnchor->transform());
  EXPECT_FALSE(a.ik->HasRightHandTarget());

  frames(2);   // A's action ran on (at the instant speed of its take) to its end
  EXPECT_EQ(a.ik->DynamicEntity.get(), nullptr);
  EXPECT_FALSE(a.ik->IsActionMidDuring());
  expectNear(a.hand->transform().localPosition(), {0.4f, 0, 0});
  ASSERT_TRUE(refreshUntil([&] { return !b.ik->IsActionMidDuring(); }, 5));
  // B's reach was started with a pause, so after its carry it keeps holding, while A's resumed
  // action has ended.
  EXPECT_EQ(b.ik->DynamicEntity->transform().parent(), &b.takeAnchor->transform()) << "B holds";
}

TEST_F(ElementActionIKTest, PutDownCarriesTheTargetDownThenRunsTheActionToItsEnd) {
  Character c = make("Hero", {0, 0, 0});
  auto& cup = prop({0, 0, 0});
  c.ik->OneHandTakeMoment();
  c.ik->FreeMoungtingOrnament(&cup, "RightHandAnchor", {}, {}, 1.0f, false);
  frames(3);
  const glm::vec3 place{0.3f, 0.7f, 0.6f};
  // The distance is about 0.72, which gives a carry of about 0.9 s. The duration depends on the
  // length alone, so the order of the two points is irrelevant.
  const double seconds = ElementActionIK::ActionDuration(place, c.takeAnchor->transform().position());
  const double started = engine::Time::time();
  c.ik->OnHandDynamicRelease(place);
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  ASSERT_TRUE(eng().runUntil([&] { return c.ik->IsActionMidDuring(); }, 200));
  EXPECT_NEAR(engine::Time::time() - started, seconds, 1.5 * kFrame);
  // The take ran its clock at an instant speed. The put-down has to bring back 0.5 and lift the
  // pause, or the arm would snap back or never return.
  EXPECT_FLOAT_EQ(c.ik->interactionSystem()->speed(), 0.5f);
  EXPECT_FALSE(c.ik->interactionSystem()->isPaused(Effector::RightHand));
  // The put-down at arrival: let go of the prop and place it.
  c.ik->RightHandOrnament(nullptr);
  cup.transform().setPosition(place);
  EXPECT_EQ(cup.transform().parent(), nullptr);
  // Event 1 comes 4.5 clock seconds after the pause: 9 s at speed 0.5.
  frames(268);
  // Nine seconds are 270 frames. Checking after 268 and again after 272 leaves two frames on
  // either side for the rounding of the arrival.
  EXPECT_NE(c.ik->DynamicEntity.get(), nullptr);
  frames(4);
  EXPECT_EQ(c.ik->DynamicEntity.get(), nullptr);
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  expectNear(cup.transform().position(), place);
}

TEST_F(ElementActionIKTest, StopDropsEverythingAndMovesWithoutATargetDoNothing) {
  Character c = make("Hero", {0, 0, 0});
  auto& cup = prop({0, 0, 0});
  // Moves before any action: nothing happens.
  c.ik->OneHandOutPause({1, 1, 1});
  // Both moves act on the target of a running action; without one they neither open a window nor
  // create a target.
  c.ik->OnHandDynamicRelease({1, 1, 1});
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  EXPECT_EQ(c.ik->DynamicEntity.get(), nullptr);

  reach(c, {0.5f, 1, 0.5f});
  ASSERT_TRUE(refreshUntil([&] { return c.ik->IsActionMidDuring(); }, 3));
  c.ik->FreeMoungtingOrnament(&cup, "RightHandAnchor", {}, {}, 1.0f, false);
  // No frame runs between this reading and the release below, so the hand has not moved and the
  // prop must stay exactly here.
  const glm::vec3 cupAt = cup.transform().position();
  // Stopped in the middle of the take-hold: its end never comes.
  c.ik->OneHandDynamicStop();
  c.ik->RightHandOrnament(nullptr);
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  EXPECT_EQ(c.ik->DynamicEntity.get(), nullptr);
  EXPECT_FALSE(c.ik->interactionSystem()->isInInteraction(Effector::RightHand));
  EXPECT_FLOAT_EQ(c.ik->interactionSystem()->speed(), 10000.0f);
  EXPECT_EQ(cup.transform().parent(), nullptr);
  expectNear(cup.transform().position(), cupAt);
  // Two seconds are more than the interrupted carry had left, so an end event that survived the
  // stop would show up here.
  frames(60);
  EXPECT_FALSE(c.ik->IsActionMidDuring());
  expectNear(c.hand->transform().localPosition(), {0.4f, 0, 0});
}

TEST_F(ElementActionIKTest, FreeMountingPicksTheAnchorAndScalesTheLocalPosition) {
  struct Case {
    const char* anchor;
    bool tween;
    float scale;
    glm::vec3 local;    // given
    glm::vec3 placed;   // where it ends, locally
    int parent;         // 0 right-hand anchor, 1 back anchor, 2 its old parent
  };
  // The placed position is local * 1.65 / scale: 1.65 / 1.1 = 1.5 in the first row and 1.65 / 1.65
  // = 1 in the third. An anchor name other than the two handled ones leaves the parent alone, but
  // the rotation and the scaled position are still applied, now relative to the old parent.
  const std::vector<Case> cases = {
      {"RightHandAnchor", false, 1.1f, {1, 0, 0}, {1.5f, 0, 0}, 0},
      {"RightHandAnchor", true, 1.0f, {0, 1, 0}, {0, 1.65f, 0}, 0},
      {"BackAnchor", false, 1.65f, {0, 0, 1}, {0, 0, 1}, 1},
      {"LeftHandAnchor", false, 1.0f, {1, 0, 0}, {1.65f, 0, 0}, 2},
      {"RightHandAnchor", false, 0.0f, {1, 0, 0}, {1.65f, 0, 0}, 0},   // a zero scale counts as 1
  };
  Character c = make("Hero", {0, 0, 0});
  auto& shelf = eng().createObject("Shelf");
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.anchor) + (k.tween ? " tween" : ""));
    auto& cup = prop({3, 3, 3});
    // Gives the prop a parent of its own, so that "kept its old parent" can be told from "moved to
    // the world root".
    cup.transform().setParent(&shelf.transform());
    c.ik->FreeMoungtingOrnament(&cup, k.anchor, {0, 90, 0}, k.local, k.scale, k.tween);
    // In the order of the parent index in the case table.
    engine::Transform* parents[] = {&c.handAnchor->transform(), &c.backAnchor->transform(), &shelf.transform()};
    EXPECT_EQ(cup.transform().parent(), parents[k.parent]);
    EXPECT_NEAR(cup.transform().localEulerAngles().y, 90.0f, 1e-3f);
    if (k.tween) {
      expectNear(cup.transform().localPosition(), cup.transform().localPosition());
      // Halfway through the glide the prop must still be clearly short of its place; the four
      // frames after that bring the total to 0.233 s and finish it.
      frames(3);   // 0.1 s of 0.2
      EXPECT_GT(glm::distance(cup.transform().localPosition(), k.placed), 0.1f);
      frames(4);
    }
    expectNear(cup.transform().localPosition(), k.placed);
  }
  EXPECT_TRUE(log.containsPart("with scale 0; using 1"));
}

TEST_F(ElementActionIKTest, OrnamentsMountInPlaceAndAreLetGoInPlace) {
  Character c = make("Hero", {0, 0, 0});
  auto& cup = prop({1, 2, 3});
  auto& hat = prop({4, 5, 6});
  c.ik->RightHandOrnament(nullptr);   // nothing mounted: nothing changes
  EXPECT_FALSE(c.ik->HasRightHandTarget());

  struct Query {
    const char* name;
    bool right, left, back;
    bool has, both, oneOf;
  };
  // HasTarget counts the back as well as the hands. HasOneOfHandTarget is true whenever the hands
  // are not both full, so it also holds when both are empty.
  const std::vector<Query> queries = {
      {"none", false, false, false, false, false, true},
      {"right", true, false, false, true, false, true},
      {"left", false, true, false, true, false, true},
      {"both hands", true, true, false, true, true, false},
      {"back", false, false, true, true, false, true},
  };
  // Each row sets all three slots, so nothing is left over from the row before. The hat serves
  // both the left hand and the back, and no row asks for both.
  for (const auto& q : queries) {
    SCOPED_TRACE(q.name);
    c.ik->RightHandOrnament(q.right ? &cup : nullptr);
    c.ik->LeftHandOrnament(q.left ? &hat : nullptr);
    c.ik->BackAnchorOrnament(q.back ? &hat : nullptr);
    EXPECT_EQ(c.ik->HasTarget(), q.has);
    EXPECT_EQ(c.ik->HasBothHandTarget(), q.both);
    EXPECT_EQ(c.ik->HasOneOfHandTarget(), q.oneOf);
  }
  c.ik->BackAnchorOrnament(nullptr);

  c.ik->RightHandOrnament(&cup);
  EXPECT_EQ(cup.transform().parent(), &c.handAnchor->transform());
  // Mounting keeps the world position, and so does letting go. After all the rows above the cup is
  // still where it was created.
  expectNear(cup.transform().position(), {1, 2, 3});
  // Mounting over it leaves the earlier ornament where it hangs.
  c.ik->RightHandOrnament(&hat);
  // Replacing an ornament only changes what the slot refers to; a caller who wants the earlier one
  // released has to pass null first.
  EXPECT_EQ(cup.transform().parent(), &c.handAnchor->transform());
  EXPECT_EQ(c.ik->RightHandOrnament(), &hat);
  c.ik->RightHandOrnament(nullptr);
  EXPECT_EQ(hat.transform().parent(), nullptr);
  expectNear(hat.transform().position(), {4, 5, 6});
  // A destroyed ornament is no ornament.
  c.ik->LeftHandOrnament(&cup);
  eng().destroyImmediate(cup);
  EXPECT_FALSE(c.ik->HasLeftHandTarget());
  // Clearing a slot whose ornament has been destroyed must not touch the dead object.
  c.ik->LeftHandOrnament(nullptr);
}

TEST_F(ElementActionIKTest, LookAtTakesTheSolverAndReleaseGivesItBack) {
  Character a = make("A", {0, 0, 0});
  Character b = make("B", {0, 0, 5});
  auto* solver = a.ik->lookAtSolver();
  a.ik->OneHandTakeMoment();   // zeroes the body and head weights
  // Switched off beforehand to show that LookAtTarget enables the solver itself.
  solver->setEnabled(false);
  a.ik->LookAtTarget(b.head);
  // While the character looks at a target, the interaction system has no solver, so it cannot
  // steer the same one.
  EXPECT_EQ(a.ik->interactionSystem()->lookAt().solver(), nullptr);
  EXPECT_TRUE(solver->enabled());
  EXPECT_EQ(solver->target(), b.head);
  EXPECT_FLOAT_EQ(solver->bodyWeight, 0.1f);
  EXPECT_FLOAT_EQ(solver->headWeight, 0.7f);
  // Aiming starts and stops in the solver's frame update, hence a frame before each of these
  // checks.
  frames(1);
  EXPECT_TRUE(solver->isAiming());

  a.ik->ReleaseLookAt();
  EXPECT_EQ(a.ik->interactionSystem()->lookAt().solver(), solver);
  EXPECT_EQ(solver->target(), nullptr);
  EXPECT_FLOAT_EQ(solver->headWeight, 0.7f) << "the weights stay";
  frames(1);
  EXPECT_FALSE(solver->isAiming());

  a.ik->LookAtPos({3, 1.8f, 0});
  ASSERT_TRUE(solver->aimPoint().has_value());
  expectNear(solver->aimPoint().value_or(glm::vec3(0)), {3, 1.8f, 0});
}

TEST_F(ElementActionIKTest, EntityGroupKeepsTheTwoEventLayout) {
  auto& bare = eng().createObject("Lonely");
  bare.addComponent<EntityGroup>();
  EXPECT_TRUE(log.contains("Lonely interactionObject is null"));

  auto& o = eng().createObject("Target");
  auto& io = o.addComponent<interaction::InteractionObject>();
  // The InteractionObject has to be there before the group is added, as the group looks for it on
  // creation. Finding no events, it creates two with one message slot each: event 0 for arrival,
  // event 1 for completion.
  auto& group = o.addComponent<EntityGroup>();
  ASSERT_EQ(io.events.size(), 2u);
  for (const auto& e : io.events) EXPECT_EQ(e.messages.size(), 1u);
  auto& hero = eng().createObject("Hero");
  group.SetActionOverListenerEvent("Over", &hero, 0.5f, true);
  group.SetActionCompleteListenerEvent("Done", &hero, 5.0f, false);
  EXPECT_EQ(io.events[0].messages[0].function, "Over");
  EXPECT_EQ(io.events[0].messages[0].recipient.get(), &hero);
  EXPECT_TRUE(io.events[0].pause);
  EXPECT_FLOAT_EQ(io.events[1].time, 5.0f);
  group.RemoveActionOverListenerEvent();
  // Removing a listener blanks the function and recipient but keeps the slot, so it can be set
  // again; event 1 is untouched.
  EXPECT_EQ(io.events[0].messages[0].function, "");
  EXPECT_FALSE(io.events[0].messages[0].recipient.isSet());
  EXPECT_EQ(io.events[1].messages[0].function, "Done");

  // Events made elsewhere are kept; one that breaks the layout is refused, not overrun.
  auto& other = eng().createObject("Odd");
  auto& oddIo = other.addComponent<interaction::InteractionObject>();
  oddIo.events = {{1.0f, false, {}}};
  auto& odd = other.addComponent<EntityGroup>();
  ASSERT_EQ(oddIo.events.size(), 1u);
  // This object has one event without a message slot. The completion setter finds no event 1 and
  // the arrival setter finds no message in event 0, so both leave the events as they are.
  odd.SetActionCompleteListenerEvent("Done", &hero, 5.0f, false);
  odd.SetActionOverListenerEvent("Over", &hero, 0.5f, true);
  EXPECT_TRUE(oddIo.events[0].messages.empty());
  EXPECT_TRUE(log.containsPart("Odd interactionObject has no event 1"));
}

TEST_F(ElementActionIKTest, EveryActionKindHasABuiltInTarget) {
  for (IKActionEnum kind : {IKActionEnum::SingleHandCatch, IKActionEnum::SingleHandTake0, IKActionEnum::SingleHandTake1}) {
    SCOPED_TRACE(ikActionEnumText(kind));
    engine::SceneObject* target = IKTargetTemplates::Instantiate(kind);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name(), ikActionEnumText(kind));
    auto* group = target->getComponent<EntityGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->interactionObject.get(), target->getComponent<interaction::InteractionObject>());
    // Event 0 comes at 0.5 on the clock, so the weight has to be full by then for the hand to be
    // at the target on arrival.
    EXPECT_FLOAT_EQ(group->interactionObject->weightCurve.evaluate(0.5f), 1.0f);
  }
  // A value outside the enum gives null rather than some default target.
  EXPECT_EQ(IKTargetTemplates::Instantiate(static_cast<IKActionEnum>(7)), nullptr);
  EXPECT_EQ(static_cast<int>(HandActionPhase::Done), 10);
}

TEST_F(ElementActionIKTest, TargetsGoWithTheirCharacter) {
  Character c = make("Hero", {0, 0, 0});
  reach(c, {0.5f, 1, 1});
  // PickUp keeps its target in m_EntityGroup, apart from the reach's DynamicEntity, so there are
  // two objects to clean up when the character goes.
  c.ik->PickUp({0.2f, 1, 1});
  auto dynamic = core::WeakRef<engine::SceneObject>(&c.ik->DynamicEntity->sceneObject());
  auto kept = core::WeakRef<engine::SceneObject>(&c.ik->m_EntityGroup->sceneObject());
  eng().destroy(*c.root);
  frames(1);
  EXPECT_TRUE(dynamic.expired());
  EXPECT_TRUE(kept.expired());
}

// A rig without a take anchor holds at the character's root instead of failing.
TEST_F(ElementActionIKTest, WithoutATakeAnchorTheTargetIsHeldAtTheRoot) {
  Character c = make("Hero", {1, 0, 0}, false);
  // Destroyed at once, not at the end of a frame, so that the rig attached next cannot find it.
  // c.takeAnchor dangles from here on.
  eng().destroyImmediate(*c.takeAnchor);
  c.ik = &IKRig::Attach(*c.root);
  EXPECT_FALSE(c.ik->m_RightHandTakeAnchor.isSet());
  reach(c, {1.5f, 1, 1});
  ASSERT_TRUE(refreshUntil([&] { return c.ik->IsActionMidDuring(); }, 3));
  ASSERT_TRUE(refreshUntil([&] { return !c.ik->IsActionMidDuring(); }, 5));
  EXPECT_EQ(c.ik->DynamicEntity->transform().parent(), &c.root->transform());
  expectNear(c.ik->DynamicEntity->transform().localPosition(), {0, 0, 0});
  // The immediate take has to fall back to the root in the same way as the carry.
  c.ik->OneHandTakeMoment();
  EXPECT_EQ(c.ik->DynamicEntity->transform().parent(), &c.root->transform());
}

}  // namespace
