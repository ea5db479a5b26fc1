// The kinematic interaction system: the event clock and its speed, the
// pause at the arrival event, resume and stop, messages by handler name
// (also handlers that stop or restart what sent them), bones placed by
// the weight curve, and the look-at solver's weights. Frames are 1/30 s.

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/PoseMath.h"
#include "platform/engine/Time.h"
#include "platform/interaction/Anchors.h"
#include "platform/interaction/BipedSolver.h"
#include "platform/interaction/InteractionObject.h"
#include "platform/interaction/InteractionSystem.h"
#include "platform/interaction/LookAtSolver.h"
#include "platform/interaction/MessageReceiver.h"
#include "support/EngineTest.h"

namespace {

using interaction::Effector;

// Events can fire only when a frame runs, up to one step after the clock reaches their time, so
// the time checks below allow one frame of slack.
constexpr double kFrame = 1.0 / 30.0;

// Compares the axes one by one, so a failure names the component that is off. The default
// tolerance leaves room for float rounding in the clock and in the parent transforms.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

/// Records the messages it gets with the game time; optional reactions per name.
class Recorder : public engine::Component, public interaction::MessageReceiver {
 public:
  // Handlers exist only for the two names listed, so a message with another name finds nothing
  // here. The captured name points to a string literal, which outlives the constructor.
  Recorder() {
    for (const char* name : {"Over", "Complete"})
      addMessageHandler(name, [this, name] {
        // The entry is written before the reaction runs, so a message counts as received even when
        // its reaction stops, restarts or destroys the sender.
        got.emplace_back(name, engine::Time::time());
        // A lookup with find adds no entry. Indexing the map would insert an empty function, and
        // calling that throws.
        if (auto it = reactions.find(name); it != reactions.end()) it->second();
      });
  }
  std::vector<std::pair<std::string, double>> got;
  // Clearing got does not clear these: a reaction stays until a test overwrites it.
  std::map<std::string, std::function<void()>> reactions;

  int count(const std::string& name) const {
    int n = 0;
    for (const auto& g : got) n += g.first == name;
    return n;
  }
  // Gives the time of the first match only, so tests that repeat a message clear got before each
  // round. A name never received gives -1.
  double timeOf(const std::string& name) const {
    for (const auto& g : got)
      if (g.first == name) return g.second;
    return -1;
  }
};

class InteractionTest : public EngineTest {
 protected:
  // The hand is already a child of the hero when detectBones() runs, because the solver looks for
  // its bones there. From the rest at (0.3, 1, 0) to the target at (1.3, 1, 2) the hand has to
  // travel (1, 0, 2), which the weight checks build on.
  void SetUp() override {
    EngineTest::SetUp();
    hero = &eng().createObject("Hero");
    hand = &eng().createObject("RightHand");
    hand->transform().setParent(&hero->transform());
    hand->transform().setLocalPosition({0.3f, 1.0f, 0.0f});
    hero->addComponent<interaction::BipedSolver>().detectBones();
    system = &hero->addComponent<interaction::InteractionSystem>();
    recorder = &hero->addComponent<Recorder>();
    target = &eng().createObject("Target");
    target->transform().setPosition({1.3f, 1.0f, 2.0f});
    object = &target->addComponent<interaction::InteractionObject>();
    // Each event holds its clock time, whether the clock pauses there, and the messages as handler
    // name plus recipient. By default the hand arrives and waits at 0.5, and the interaction ends
    // with the event at 5.0.
    object->events = {{0.5f, true, {{"Over", hero}}}, {5.0f, false, {{"Complete", hero}}}};
  }

  engine::SceneObject* hero = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* target = nullptr;
  interaction::InteractionSystem* system = nullptr;
  interaction::InteractionObject* object = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(InteractionTest, EventsFireAtTheirTimeScaledBySpeedAndTheArrivalHoldsUntilResumed) {
  // The speeds share one fixture. Each round runs its interaction to the end, which is why the
  // next start succeeds without interrupting.
  for (float speed : {1.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(speed);
    recorder->got.clear();
    system->setSpeed(speed);
    const double start = engine::Time::time();
    ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, false));
    ASSERT_TRUE(eng().runUntil([&] { return recorder->count("Over") == 1; }, 200));
    const double over = recorder->timeOf("Over") - start;
    // The clock runs at game time multiplied by speed, so the event at 0.5 comes after 1 s at
    // speed 0.5 and after 0.25 s at speed 2. The tiny margin covers rounding in the summed frame
    // times.
    EXPECT_GE(over, 0.5 / speed - 1e-9);
    EXPECT_LT(over, 0.5 / speed + kFrame);
    EXPECT_TRUE(system->isPaused(Effector::RightHand));

    frames(300);   // ten seconds: a paused clock stands at its event
    EXPECT_EQ(recorder->count("Complete"), 0);
    // The clock is set to the event's own time and does not keep the overshoot. At speed 2 the
    // eighth frame would otherwise leave it at 0.533.
    EXPECT_FLOAT_EQ(system->interactionTime(Effector::RightHand), 0.5f);

    const double resumed = engine::Time::time();
    system->resumeAll();
    ASSERT_TRUE(eng().runUntil([&] { return recorder->count("Complete") == 1; }, 600));
    const double complete = recorder->timeOf("Complete") - resumed;
    // From the pause at 0.5 to the last event at 5.0 the clock has 4.5 left, which takes 9 s or
    // 270 frames at speed 0.5, well within the limit of 600.
    EXPECT_GE(complete, 4.5 / speed - kFrame);
    EXPECT_LT(complete, 4.5 / speed + kFrame);
    EXPECT_FALSE(system->isInInteraction(Effector::RightHand)) << "the last event ends the interaction";
    EXPECT_EQ(recorder->count("Over"), 1) << "each event fires once";
  }
}

TEST_F(InteractionTest, AFastClockFiresDueEventsInTimeOrderButStopsAtAPause) {
  // Listed out of order on purpose: the clock, not the list, decides.
  object->events = {{5.0f, false, {{"Complete", hero}}}, {0.5f, false, {{"Over", hero}}}};
  // One frame now moves the clock by 10000 / 30, about 333, so both events fall due in the same
  // step.
  system->setSpeed(10000);
  ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, false));
  frames(1);
  ASSERT_EQ(recorder->got.size(), 2u);
  EXPECT_EQ(recorder->got[0].first, "Over");
  EXPECT_EQ(recorder->got[1].first, "Complete");
  EXPECT_FALSE(system->isInInteraction(Effector::RightHand));

  recorder->got.clear();
  // The same huge step with a pause on the first event: the pause drops the rest of the step, so
  // the event at 5.0 is not reached although the clock could have passed it.
  object->events = {{0.5f, true, {{"Over", hero}}}, {5.0f, false, {{"Complete", hero}}}};
  ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, false));
  frames(1);
  ASSERT_EQ(recorder->got.size(), 1u);
  EXPECT_EQ(recorder->got[0].first, "Over");
  EXPECT_FLOAT_EQ(system->interactionTime(Effector::RightHand), 0.5f);
}

TEST_F(InteractionTest, TheBoneFollowsTheWeightCurveAndStaysOnAPausedTargetUntilStopped) {
  const glm::vec3 rest = hand->transform().position();
  const glm::vec3 goal = target->transform().position();
  ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, false));
  frames(8);   // clock 0.2667 of the reach to 0.5
  // Eight frames are 0.2667 s, and 0.2667 / 0.5 gives a weight of 0.533. The curve is linear up to
  // the arrival, so the hand should be near (0.833, 1, 1.067).
  const float w = static_cast<float>((8 * kFrame) / 0.5);
  expectNear(hand->transform().position(), glm::mix(rest, goal, w));

  // Eighteen frames in all make 0.6 s, past the arrival at 0.5, so the clock now stands there with
  // full weight.
  frames(10);   // arrived and paused
  expectNear(hand->transform().position(), goal);
  // The goal is read from the target each frame and not stored at the start, so a paused hand
  // still follows a target that moves.
  target->transform().setPosition({-1, 2, 0});
  frames(1);
  expectNear(hand->transform().position(), {-1, 2, 0});

  system->stop(Effector::RightHand);
  // The bone goes back at the next late update, to its rest as carried by its parent.
  expectNear(hand->transform().position(), {-1, 2, 0});
  // Moving the hero tells a local rest from a world one. The hand must end at (0.3, 1, 0) under
  // its parent, and a restored world position would leave it 5 units behind.
  hero->transform().setPosition({0, 0, 5});
  frames(1);
  expectNear(hand->transform().localPosition(), {0.3f, 1.0f, 0.0f});
  // 200 frames are 6.7 s, which would have carried a clock still running past the event at 5.0.
  frames(200);
  EXPECT_EQ(recorder->count("Complete"), 0) << "a stopped interaction sends nothing";
  EXPECT_FALSE(system->isInInteraction(Effector::RightHand));
}

TEST_F(InteractionTest, ABusyEffectorIsTakenOverOnlyWhenInterruptingAndKeepsItsFirstRest) {
  ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, false));
  // After 0.67 s the hand is at the target, away from its rest. If the takeover below recorded the
  // current pose as the new rest, the final position check would fail.
  frames(20);
  auto& other = eng().createObject("Other").addComponent<interaction::InteractionObject>();
  EXPECT_FALSE(system->startInteraction(Effector::RightHand, &other, false));
  EXPECT_TRUE(system->startInteraction(Effector::LeftHand, &other, false)) << "another effector is free";
  // A null object is refused even when interrupting is allowed.
  EXPECT_FALSE(system->startInteraction(Effector::RightHand, nullptr, true));
  EXPECT_TRUE(system->startInteraction(Effector::RightHand, &other, true));
  EXPECT_EQ(system->interactionObject(Effector::RightHand), &other);
  // A takeover starts the clock anew and does not carry on from the 0.5 where the first
  // interaction paused.
  EXPECT_FLOAT_EQ(system->interactionTime(Effector::RightHand), 0.0f);
  system->stopAll();
  frames(1);
  expectNear(hand->transform().localPosition(), {0.3f, 1.0f, 0.0f});
  EXPECT_FALSE(system->isInInteraction(Effector::LeftHand));

  // With destroy() and not destroyImmediate(), the object pointer can still be passed below while
  // its target is already marked for destruction.
  eng().destroy(*target);
  EXPECT_FALSE(system->startInteraction(Effector::RightHand, object, false)) << "a dying target";
}

TEST_F(InteractionTest, ADestroyedTargetEndsItsInteractionQuietly) {
  ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, false));
  frames(20);
  eng().destroy(*target);
  // These frames give the destruction and the late update that puts the hand back time to happen.
  frames(2);
  EXPECT_FALSE(system->isInInteraction(Effector::RightHand));
  expectNear(hand->transform().localPosition(), {0.3f, 1.0f, 0.0f});
  // The clock had paused at 0.5, far from the event at 5.0, so a Complete here could come only
  // from the way the interaction ended.
  EXPECT_EQ(recorder->count("Complete"), 0);
}

TEST_F(InteractionTest, MessagesReachEveryReceiverOfAnActiveRecipientByName) {
  // Two receivers on one object: sendMessage reaches both and returns how many handled the name.
  auto& second = hero->addComponent<Recorder>();
  EXPECT_EQ(interaction::sendMessage(*hero, "Over"), 2);
  EXPECT_EQ(recorder->count("Over"), 1);
  EXPECT_EQ(second.count("Over"), 1);
  EXPECT_EQ(interaction::sendMessage(*hero, "Nobody"), 0) << "an unknown name is no error";
  EXPECT_EQ(interaction::sendMessage(*hero, ""), 0);
  hero->setActive(false);
  EXPECT_EQ(interaction::sendMessage(*hero, "Over"), 0);
  hero->setActive(true);
  // A handler that removes the next receiver: that one is skipped.
  recorder->reactions["Over"] = [&] { eng().destroyImmediate(second); };
  // The first recorder handles the message and destroys the second, so only one is counted. The
  // reference to the second is dangling from here on.
  EXPECT_EQ(interaction::sendMessage(*hero, "Over"), 1);
}

TEST_F(InteractionTest, HandlersMayStopRestartOrDestroyWhatSentThem) {
  // The name is more than a label: the loop compares it with "resume" and "destroy the target", so
  // renaming a case changes what is checked.
  struct Case {
    const char* name;
    std::function<void()> react;
    bool stillRunning;
  };
  // The lambdas capture this and read the members when they run, so they see a target or object
  // that the loop has replaced since.
  const std::vector<Case> cases = {
      {"stop all", [this] { system->stopAll(); }, false},
      {"restart", [this] { system->startInteraction(Effector::RightHand, object, true); }, true},
      {"resume", [this] { system->resumeAll(); }, true},
      {"destroy the target", [this] { eng().destroyImmediate(*target); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The destroying case leaves target null, so a case placed after it gets a fresh one here.
    if (!target) {
      target = &eng().createObject("Target");
      object = &target->addComponent<interaction::InteractionObject>();
    }
    // Both messages belong to one event and Over goes first. Whether Complete still arrives shows
    // if sending went on after the reaction to Over.
    object->events = {{0.5f, true, {{"Over", hero}, {"Complete", hero}}}, {5.0f, false, {}}};
    recorder->got.clear();
    recorder->reactions["Over"] = [&] {
      c.react();
      // Both pointers refer to what the reaction has just destroyed, so they are cleared before
      // anything can follow them.
      if (std::string(c.name) == "destroy the target") target = nullptr, object = nullptr;
    };
    system->setSpeed(1);
    ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, true));
    // Sixteen frames are 0.533 s, just past the event at 0.5. A restarted clock is nowhere near
    // 0.5 again by then, so Over must still count one.
    frames(16);
    EXPECT_EQ(recorder->count("Over"), 1);
    // Only "resume" lets the same event go on to its second message.
    EXPECT_EQ(recorder->count("Complete"), std::string(c.name) == "resume" ? 1 : 0);
    EXPECT_EQ(system->isInInteraction(Effector::RightHand), c.stillRunning);
    // Some cases leave an interaction running, and it must not reach into the next round.
    system->stopAll();
  }
  // The system itself destroyed by a handler.
  target = &eng().createObject("Target");
  object = &target->addComponent<interaction::InteractionObject>();
  object->events = {{0.5f, true, {{"Over", hero}}}};
  recorder->got.clear();
  // The system pointer dangles once this has run, so the check below asks the hero for the
  // component. The recorder sits on the hero and survives.
  recorder->reactions["Over"] = [&] { eng().destroyImmediate(*system); };
  ASSERT_TRUE(system->startInteraction(Effector::RightHand, object, true));
  frames(20);
  EXPECT_EQ(recorder->count("Over"), 1);
  EXPECT_EQ(hero->getComponent<interaction::InteractionSystem>(), nullptr);
}

TEST_F(InteractionTest, AnchorsAreFoundByPartOfTheNameAmongActiveObjectsDepthFirst) {
  auto& a = eng().createObject("Spine");
  a.transform().setParent(&hero->transform());
  // This object would be the first match in the walk, but it is inactive and has to be passed
  // over.
  auto& hidden = eng().createObject("xRightHandAnchor hidden");
  hidden.transform().setParent(&a.transform());
  hidden.setActive(false);
  auto& deep = eng().createObject("Bip RightHandAnchor");
  deep.transform().setParent(&a.transform());
  auto& later = eng().createObject("RightHandAnchor");
  later.transform().setParent(&hero->transform());
  // The walk goes down the whole Spine branch before it reaches the hero's next child, so the
  // deeper object wins over the later one whose name matches exactly. The fixture's RightHand is
  // visited too, but its name lacks the rest of the text.
  EXPECT_EQ(interaction::findActiveNameContaining(hero->transform(), "RightHandAnchor"), &deep.transform());
  EXPECT_EQ(interaction::findActiveNameContaining(hero->transform(), "Hero"), &hero->transform()) << "the root first";
  EXPECT_EQ(interaction::findActiveNameContaining(hero->transform(), "BackAnchor"), nullptr);
}

// Look-at weights: a head above a spine on the Y axis, the target 90 degrees to the right.
TEST_F(InteractionTest, TheLookAtTurnsUpperBodyAndHeadByTheirWeights) {
  struct Case {
    const char* name;
    bool spine, head;
    float weight, body, headW;
    float spineYaw, headYaw;   // of the bones' world forward, degrees towards +X
  };
  // Each bone turns by its weight times the angle still left to the target. Spine: 0.1 * 90 = 9.
  // Head alone: 0.7 * 90 = 63, and half the overall weight gives 31.5. With both, the spine has
  // already carried the head to 9, so the head adds 0.7 * 81 = 56.7 and ends at 65.7.
  const std::vector<Case> cases = {
      {"head only", false, true, 1.0f, 0.1f, 0.7f, 0.0f, 63.0f},
      {"spine only", true, false, 1.0f, 0.1f, 0.7f, 9.0f, 9.0f},   // the head rides on the spine
      {"both", true, true, 1.0f, 0.1f, 0.7f, 9.0f, 9.0f + 0.7f * 81.0f},
      {"half overall", false, true, 0.5f, 0.1f, 0.7f, 0.0f, 31.5f},
      {"no weights", true, true, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rig = eng().createObject("Rig");
    auto& spine = eng().createObject("Spine");
    spine.transform().setParent(&rig.transform());
    spine.transform().setLocalPosition({0, 1, 0});
    auto& head = eng().createObject("Head");
    head.transform().setParent(&spine.transform());
    head.transform().setLocalPosition({0, 0.6f, 0});
    auto& goal = eng().createObject("Goal");
    // The head sits at 1 + 0.6 = 1.6, the same height as the goal, so its turn is pure yaw.
    goal.transform().setPosition({10, 1.6f, 0});
    auto& solver = rig.addComponent<interaction::LookAtSolver>();
    solver.setBones(c.spine ? &spine.transform() : nullptr, c.head ? &head.transform() : nullptr);
    solver.weight = c.weight;
    solver.bodyWeight = c.body;
    solver.headWeight = c.headW;
    solver.setTarget(&goal);
    // If each frame turned the bones from the last pose and not from their rest, the lone head
    // would creep from 63 to 81.9 and then 87.6 degrees.
    frames(3);   // the same pose every frame: nothing accumulates
    auto yaw = [](engine::Transform& t) {
      glm::vec3 f = t.forward();
      // With x first, the angle is 0 for a bone facing +Z and 90 for one facing +X.
      return glm::degrees(std::atan2(f.x, f.z));
    };
    EXPECT_NEAR(yaw(spine.transform()), c.spineYaw, 0.05f);
    EXPECT_NEAR(yaw(head.transform()), c.headYaw, 0.05f);
    // The bones return to rest in the next frame's update and not inside this call, hence the
    // single frame before the checks.
    solver.clearTarget();
    frames(1);
    EXPECT_TRUE(engine::approximately(head.transform().rotation(), glm::quat(1, 0, 0, 0))) << "rest again";
    EXPECT_TRUE(engine::approximately(spine.transform().rotation(), glm::quat(1, 0, 0, 0)));
    eng().destroyImmediate(rig);
    eng().destroyImmediate(goal);
  }
}

}  // namespace
