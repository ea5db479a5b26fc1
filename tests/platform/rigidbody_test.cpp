// Rigid bodies on the fixed physics step: forces and impulses, gravity, how
// many steps a frame runs, and the swept contacts: a fast body meeting a
// thin box, passing beside one, triggers, turned boxes, contacts that begin
// once, who is told, and injected contacts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

namespace {

// Writes the contacts its object hears of as "label:kind:other".
class ContactLog : public engine::Component {
 public:
  // Keeps a reference to the vector, so the log must outlive every component that may still write
  // to it.
  ContactLog(std::vector<std::string>& log, std::string label) : m_log(log), m_label(std::move(label)) {}
  // The latest collision only: a new one overwrites it, and triggers leave it untouched.
  engine::Collision last;

 protected:
  void onCollisionEnter(const engine::Collision& c) override {
    last = c;
    m_log.push_back(m_label + ":collision:" + (c.sceneObject() ? c.sceneObject()->name() : "?"));
  }
  void onTriggerEnter(engine::BoxCollider& other) override {
    m_log.push_back(m_label + ":trigger:" + other.sceneObject().name());
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_label;
};

// Builds the two sides of a contact, a still box and a moving body, each with a ContactLog that
// writes into the one shared log. Tests then run steps and compare that log, so the order of the
// reports is checked along with their content.
class RigidbodyTest : public EngineTest {
 protected:
  engine::SceneObject& box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger = false,
                           glm::vec3 euler = glm::vec3(0.0f)) {
    engine::SceneObject& o = eng().createObject(name);
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    auto& c = o.addComponent<engine::BoxCollider>();
    // The box is centred on the object, so `at` is its middle and each face lies half of `size`
    // away from it.
    c.setLocalBox(engine::Bounds({0, 0, 0}, size));
    c.setIsTrigger(trigger);
    o.addComponent<ContactLog>(log, name);
    return o;
  }
  // A body at `at` moving at `velocity`; with a box of `size` unless size is 0.
  engine::Rigidbody& body(glm::vec3 at, glm::vec3 velocity, float size = 0.2f, bool trigger = false) {
    engine::SceneObject& o = eng().createObject("shot");
    o.transform().setPosition(at);
    // Without a collider the body is swept as a point. It still hears of what it meets, but the
    // other side has no box to be told about.
    if (size > 0.0f) {
      auto& c = o.addComponent<engine::BoxCollider>();
      c.setLocalBox(engine::Bounds({0, 0, 0}, glm::vec3(size)));
      c.setIsTrigger(trigger);
    }
    o.addComponent<ContactLog>(log, "shot");
    auto& b = o.addComponent<engine::Rigidbody>();
    b.setVelocity(velocity);
    return b;
  }
  // Calls the physics directly instead of running frames, so a test states the exact number of
  // steps without working out how many fit into a frame.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) engine::Physics::simulate(engine::Physics::fixedDeltaTime);
  }

  // Entries of all ContactLogs, in the order in which the hooks were called.
  std::vector<std::string> log;
};

TEST_F(RigidbodyTest, AForceChangesTheVelocityAtTheNextStepOnly) {
  struct Case {
    const char* what;
    engine::ForceMode mode;
    float mass;
    glm::vec3 push;
    bool gravity;
    glm::vec3 velocity;   // after one step
  };
  // The numbers: 1000 × 0.02 / 1 = 20 and 1000 × 0.02 / 4 = 5 for a force, while an impulse leaves
  // the step length out, 3 / 2 = 1.5. Gravity gives -9.81 × 0.02 = -0.196 whatever the mass.
  const Case cases[] = {
      {"force: F dt / m", engine::ForceMode::Force, 1.0f, {0, 0, 1000}, false, {0, 0, 20}},
      {"force on mass 4", engine::ForceMode::Force, 4.0f, {0, 0, 1000}, false, {0, 0, 5}},
      {"impulse: F / m", engine::ForceMode::Impulse, 2.0f, {3, 0, 0}, false, {1.5f, 0, 0}},
      {"gravity alone", engine::ForceMode::Force, 1.0f, {0, 0, 0}, true, {0, -9.81f * 0.02f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Rigidbody& b = body({0, 0, 0}, {0, 0, 0}, 0.0f);
    b.setMass(c.mass);
    b.setUseGravity(c.gravity);
    b.addForce(c.push, c.mode);
    EXPECT_EQ(b.velocity(), glm::vec3(0.0f)) << "nothing changes before the step";
    steps(1);
    EXPECT_NEAR(glm::length(b.velocity() - c.velocity), 0.0f, 1e-4f);
    // The step updates the velocity first and then moves by the new value: 20 × 0.02 = 0.4 in the
    // first row. Moving by the old velocity would leave the body at the origin.
    EXPECT_NEAR(glm::length(b.transform().position() - c.velocity * 0.02f), 0.0f, 1e-5f);
    // Left out for gravity, which goes on adding to the velocity at each step.
    if (!c.gravity) {
      steps(1);   // the push is spent: constant velocity from here
      EXPECT_NEAR(glm::length(b.velocity() - c.velocity), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::length(b.transform().position() - c.velocity * 0.04f), 0.0f, 1e-5f);
    }
    eng().destroyImmediate(b.sceneObject());
  }
}

TEST_F(RigidbodyTest, FramesRunWholeStepsOfGameTimeAndNoneAtTimeScaleZero) {
  engine::Rigidbody& b = body({0, 0, 0}, {0, 0, 1}, 0.0f);
  frames(3);   // 0.1 s of frames: exactly five steps of 0.02 s
  // Three frames of 1/30 s have to yield the fifth step in spite of rounding; a sum that fell just
  // short of 0.1 would give four steps and 0.08.
  EXPECT_NEAR(b.transform().position().z, 0.1f, 1e-5f);
  frames(1);   // 0.1333 s: six steps, the rest waits
  EXPECT_NEAR(b.transform().position().z, 0.12f, 1e-5f);
  engine::Time::setTimeScale(0);
  // Stopped time runs no steps, but it must not discard the 0.0133 s still waiting from the frame
  // before.
  frames(30);
  EXPECT_NEAR(b.transform().position().z, 0.12f, 1e-5f);
  engine::Time::setTimeScale(1);
  frames(2);   // 0.2 s in all
  // The waiting 0.0133 s plus two frames of 0.0333 s make 0.08 s, four steps, so 0.12 + 0.08 =
  // 0.2. Had the remainder been lost, only three steps would fit and z would be 0.18.
  EXPECT_NEAR(b.transform().position().z, 0.2f, 1e-5f);
}

TEST_F(RigidbodyTest, TheSweepMeetsWhatLiesOnTheWayAndNothingElse) {
  // One step of 0.02 s: a body at 1000 units/s goes 20 units, far past a box 0.05 thick.
  struct Case {
    const char* what;
    glm::vec3 from, velocity;
    // A negative value makes the body a trigger with a box of the absolute size.
    float bodySize;   // 0: a point
    glm::vec3 boxAt, boxSize, boxEuler;
    bool trigger;
    // The whole log in order, the moving body's entry first; empty when nothing may be met.
    std::vector<std::string> heard;
  };
  const glm::vec3 fast{0, 0, 1000};
  const glm::vec3 thin{4, 4, 0.05f};
  const glm::vec3 none{0, 0, 0};
  // About 1000 units/s along the diagonal, so this path also covers 20 units in the step.
  const glm::vec3 diagonal = glm::vec3(707.1f, 0, 707.1f);
  // The limits, worked out: the wall ends at x = 2 and the body reaches 0.1 to each side, so from
  // x = 2.2 it passes at 2.1 and from 2.05 it touches at 1.95. At 200 units/s it goes 4 units and
  // its front stops at 4.1, short of the wall's face at 4.975. For the diagonal paths, an offset
  // of 1.2 in x is 1.2 / 1.414 = 0.85 away from the centre, and 1.7 is 1.2 away.
  const Case cases[] = {
      {"a fast box through a thin wall", {0, 0, 0}, fast, 0.2f, {0, 0, 5}, thin, none, false,
       {"shot:collision:wall", "wall:collision:shot"}},
      {"a fast point through a thin wall: the wall has no box to hear of", {0, 0, 0}, fast, 0.0f, {0, 0, 5}, thin, none,
       false, {"shot:collision:wall"}},
      {"beside the wall", {2.2f, 0, 0}, fast, 0.2f, {0, 0, 5}, thin, none, false, {}},
      {"grazing the edge with its own box", {2.05f, 0, 0}, fast, 0.2f, {0, 0, 5}, thin, none, false,
       {"shot:collision:wall", "wall:collision:shot"}},
      {"short of the wall", {0, 0, 0}, {0, 0, 200}, 0.2f, {0, 0, 5}, thin, none, false, {}},
      {"a trigger wall", {0, 0, 0}, fast, 0.2f, {0, 0, 5}, thin, none, true,
       {"shot:trigger:wall", "wall:trigger:shot"}},
      {"a trigger body", {0, 0, 0}, fast, -0.2f, {0, 0, 5}, thin, none, false,
       {"shot:trigger:wall", "wall:trigger:shot"}},
      // A cube of 2 turned 45 degrees: a diamond whose faces lie 1 from its
      // centre; its world box reaches 1.41. Diagonal paths 0.85 and 1.2 away.
      {"a turned box on the way", {-10 + 1.2f, 0, 5 - 10}, diagonal, 0.0f, {0, 0, 5}, {2, 2, 2}, {0, 45, 0}, false,
       {"shot:collision:wall"}},
      {"inside the turned box's world box only", {-10 + 1.7f, 0, 5 - 10}, diagonal, 0.0f, {0, 0, 5}, {2, 2, 2},
       {0, 45, 0}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    engine::SceneObject& wall = box("wall", c.boxAt, c.boxSize, c.trigger, c.boxEuler);
    engine::Rigidbody& b = body(c.from, c.velocity, std::abs(c.bodySize), c.bodySize < 0);
    steps(1);
    EXPECT_EQ(log, c.heard);
    // Both objects go at once, so the next row meets neither an old wall nor an old shot.
    eng().destroyImmediate(b.sceneObject());
    eng().destroyImmediate(wall);
  }
}

TEST_F(RigidbodyTest, BoxesMetInOneStepAreReportedNearestFirstWithWhatWasMet) {
  // Created before the nearer wall, so the expected order can come only from the distance and not
  // from the order of creation.
  box("target", {0, 0, 9}, {4, 4, 0.5f});
  box("wall", {0, 0, 4}, {4, 4, 0.1f});
  engine::Rigidbody& b = body({0, 0, 0}, {0, 0, 1000});
  steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"shot:collision:wall", "wall:collision:shot", "shot:collision:target",
                                           "target:collision:shot"}));
  // The shot met two boxes, and `last` holds the second of them, the target.
  const engine::Collision& heard = b.sceneObject().getComponent<ContactLog>()->last;
  EXPECT_EQ(heard.rigidbody, nullptr) << "the target does not move";
  ASSERT_NE(heard.collider, nullptr);
  EXPECT_EQ(heard.collider->sceneObject().name(), "target");
  // 9 - 0.25 = 8.75. The point lies on the box that was met; it is not shifted by the body's own
  // half size of 0.1.
  EXPECT_NEAR(heard.point.z, 8.75f, 1e-4f) << "on the target's near face";
  // The same contact from the other side: the target is given the shot's body and box.
  const engine::Collision& told = eng().find("target")->getComponent<ContactLog>()->last;
  EXPECT_EQ(told.rigidbody, &b);
  EXPECT_EQ(told.collider, b.sceneObject().getComponent<engine::BoxCollider>());
}

TEST_F(RigidbodyTest, AContactBeginsOnceUntilThePairSeparates) {
  // Spans z from 1 to 3. With its own half size of 0.1 the body touches it while its centre is
  // between 0.9 and 3.1.
  box("zone", {0, 0, 2}, {2, 2, 2}, true);
  engine::Rigidbody& b = body({0, 0, 0}, {0, 0, 10});   // 0.2 a step: ten steps inside
  // Thirty steps of 0.2 take the body to z = 6, well past the zone, so the pair has separated by
  // the end.
  steps(30);
  EXPECT_EQ(log, (std::vector<std::string>{"shot:trigger:zone", "zone:trigger:shot"}));
  b.setVelocity({0, 0, 0});
  steps(3);
  EXPECT_EQ(log.size(), 2u) << "resting outside reports nothing";
  b.setVelocity({0, 0, -10});
  // Back over the same 6 units to z = 0, once more right through the zone and out of it.
  steps(30);
  EXPECT_EQ(log.size(), 4u) << "back in after leaving: a new contact";
  log.clear();
  // Placed inside rather than flown in: a body with no velocity still begins a contact with what
  // it overlaps.
  b.transform().setPosition({0, 0, 2});
  b.setVelocity({0, 0, 0});
  steps(5);
  EXPECT_EQ(log.size(), 2u) << "one that stands still inside begins once";
}

TEST_F(RigidbodyTest, EveryComponentOfBothObjectsHearsAndNoOwnBoxIsMet) {
  engine::SceneObject& wall = box("wall", {0, 0, 5}, {4, 4, 0.1f});
  // A second listener on the same object. It must hear as well, after the one that was added
  // first.
  wall.addComponent<ContactLog>(log, "wall2");
  engine::Rigidbody& b = body({0, 0, 0}, {0, 0, 1000});
  // A child box rides with the body: it must not stop the body's own contacts or count as met.
  engine::SceneObject& child = eng().createObject("muzzle");
  // The child sits at the body's own position, so its box overlaps the body's from the start. If
  // it counted as met, the log would hold an entry for "muzzle".
  child.transform().setParent(&b.transform(), false);
  child.addComponent<engine::BoxCollider>();
  steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"shot:collision:wall", "wall:collision:shot", "wall2:collision:shot"}));
}

TEST_F(RigidbodyTest, SwitchedOffAndDestroyedBoxesAreNotMet) {
  engine::SceneObject& off = box("off", {0, 0, 3}, {4, 4, 0.1f});
  off.getComponent<engine::BoxCollider>()->setEnabled(false);
  engine::SceneObject& gone = box("gone", {0, 0, 6}, {4, 4, 0.1f});
  // No frame runs between this call and the step, so the box has to drop out of the sweep as soon
  // as its destruction is asked for.
  eng().destroy(gone);
  body({0, 0, 0}, {0, 0, 1000});
  steps(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(RigidbodyTest, AHookThatDestroysItsObjectAtOnceStopsTheReportsToIt) {
  struct Destroyer : engine::Component {
    // Destroys this very component while its hook is running, so nothing may touch its members
    // afterwards.
    void onCollisionEnter(const engine::Collision&) override { engine::destroyImmediate(sceneObject()); }
  };
  box("wall", {0, 0, 5}, {4, 4, 0.1f});
  box("target", {0, 0, 9}, {4, 4, 0.1f});
  engine::Rigidbody& b = body({0, 0, 0}, {0, 0, 1000});
  // Added after the ContactLog from body(), which therefore writes its entry before the object
  // goes.
  b.sceneObject().addComponent<Destroyer>();
  steps(1);
  // The shot heard of the wall and went: the wall is not told of a box that
  // is gone, nor is the target met; the rest of the step carries on.
  EXPECT_EQ(log, (std::vector<std::string>{"shot:collision:wall"}));
  EXPECT_EQ(eng().find("shot"), nullptr);
  // One more step after the removal, to show that the simulation keeps nothing of the destroyed
  // body.
  steps(1);
}

TEST_F(RigidbodyTest, AnInjectedContactIsReportedEveryTimeByTheSameRule) {
  engine::SceneObject& shot = box("shot", {0, 0, 0}, {1, 1, 1});
  engine::SceneObject& target = box("target", {0, 0, 9}, {1, 1, 1});
  engine::SceneObject& zone = box("zone", {0, 0, 9}, {1, 1, 1}, true);
  auto& shotBox = *shot.getComponent<engine::BoxCollider>();
  // The boxes stand 9 units apart and no step is run: the call reports at once and does not ask
  // whether they touch. 8.5 is the target's near face.
  engine::Physics::injectContact(shotBox, *target.getComponent<engine::BoxCollider>(), {0, 0, 8.5f});
  // An exact repeat. A swept pair would stay silent here until it separated; an injected contact
  // is reported again.
  engine::Physics::injectContact(shotBox, *target.getComponent<engine::BoxCollider>(), {0, 0, 8.5f});
  // Only the zone is a trigger, and one trigger of the two is enough to turn the report into a
  // trigger report for both sides.
  engine::Physics::injectContact(shotBox, *zone.getComponent<engine::BoxCollider>(), {0, 0, 8.5f});
  EXPECT_EQ(log, (std::vector<std::string>{"shot:collision:target", "target:collision:shot", "shot:collision:target",
                                           "target:collision:shot", "shot:trigger:zone", "zone:trigger:shot"}));
  EXPECT_EQ(target.getComponent<ContactLog>()->last.point, glm::vec3(0, 0, 8.5f));
}

TEST_F(RigidbodyTest, RayCastsPassThroughTriggers) {
  box("zone", {0, 0, 3}, {4, 4, 1}, true);
  box("wall", {0, 0, 6}, {4, 4, 1});
  engine::RaycastHit hit;
  // The zone's face at z = 2.5 is nearer than the wall's at 5.5, so a ray that took triggers into
  // account would stop at the zone. ~0u sets every layer bit, so no layer is filtered out.
  ASSERT_TRUE(engine::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, ~0u, hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "wall");
}

TEST_F(RigidbodyTest, CopiesKeepTheTriggerFlagAndTheBodySettings) {
  engine::Rigidbody& b = body({0, 0, 0}, {1, 2, 3}, 0.5f, true);
  b.setMass(3);
  b.setUseGravity(true);
  // Leaves the mass at 3, which is the value the copy is expected to carry.
  b.setMass(-1);   // refused
  engine::SceneObject& copy = eng().instantiate(b.sceneObject());
  ASSERT_NE(copy.getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(copy.getComponent<engine::Rigidbody>()->velocity(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy.getComponent<engine::Rigidbody>()->mass(), 3.0f);
  EXPECT_TRUE(copy.getComponent<engine::Rigidbody>()->useGravity());
  EXPECT_TRUE(copy.getComponent<engine::BoxCollider>()->isTrigger());
}

}  // namespace
