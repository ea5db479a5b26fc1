// The virtual-camera system: the brain copying the live camera's pose at the
// end of each frame, the one solo setting and the fallback choice without
// it, the transposer body with its damping, the hard look-at aim, and dolly
// paths with the tracked-dolly body riding them. Frames are 1/30 s.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/DollyPath.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/VirtualCamera.h"
#include "support/EngineTest.h"

namespace {

// Names the component that is off, which a comparison of whole vectors would not tell.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// A positive angle turns to the right seen from above: 90 degrees turn forward from +z to +x.
glm::quat yaw(float degrees) { return engine::quatFromEuler({0, degrees, 0}); }

// The helpers build the scene with one object for each camera or path. Tests then either run whole
// frames, where the brain takes part, or update one camera directly to look at its body and aim
// alone.
class VirtualCameraTest : public EngineTest {
 protected:
  // The default rotation is the identity, as glm's quaternion constructor takes w first. A new
  // camera is enabled at once and so can become the live one; the order in which a test makes its
  // cameras therefore matters.
  engine::VirtualCamera& vcam(const char* name, glm::vec3 position = glm::vec3(0.0f),
                              glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    auto& object = eng().createObject(name);
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    return object.addComponent<engine::VirtualCamera>();
  }
  // The brain moves the object it sits on, so the real camera and the brain share one object and
  // one transform.
  engine::CameraBrain& brainCamera() {
    auto& object = eng().createObject("Real");
    object.addComponent<engine::Camera>();
    return object.addComponent<engine::CameraBrain>();
  }
  engine::DollyPath& path(const char* name, std::vector<glm::vec3> points, glm::vec3 at = glm::vec3(0.0f)) {
    auto& object = eng().createObject(name);
    object.transform().setPosition(at);
    auto& p = object.addComponent<engine::DollyPath>();
    // The size has to be read before the waypoints are moved away in the next line. With one unit
    // for each stretch, three waypoints give a range of 0 to 2, and a whole number is a waypoint.
    p.setMaxPosition(static_cast<float>(points.size()) - 1.0f);
    p.setWaypoints(std::move(points));
    p.setDuration(10);
    return p;
  }
};

// ---- brain ----

TEST_F(VirtualCameraTest, BrainCutsToTheSoloCameraAtTheEndOfEachFrameOnlyWhileEnabled) {
  engine::CameraBrain& brain = brainCamera();
  EXPECT_EQ(brain.defaultBlend.style, engine::CameraBlend::Style::Cut);
  EXPECT_EQ(brain.defaultBlend.seconds, 0.0f);
  engine::VirtualCamera& a = vcam("A", {1, 2, 3}, yaw(30));
  engine::VirtualCamera& b = vcam("B", {-5, 0, 0}, yaw(-60));
  // Solo is one setting for all virtual cameras, so it is called on the type. It decides over
  // priority and order.
  engine::VirtualCamera::setSolo(&a);
  frames(1);
  expectNear(brain.transform().position(), {1, 2, 3});
  EXPECT_TRUE(engine::approximately(brain.transform().rotation(), yaw(30)));
  EXPECT_EQ(brain.activeCamera(), &a);

  // A new solo camera is there in the very next picture: a cut, no blend.
  engine::VirtualCamera::setSolo(&b);
  frames(1);
  expectNear(brain.transform().position(), {-5, 0, 0});
  EXPECT_TRUE(engine::approximately(brain.transform().rotation(), yaw(-60)));

  // Off: the real camera keeps the pose it had, whatever the solo camera does.
  brain.setEnabled(false);
  // The solo camera moves while the brain is off. The real camera must ignore that for two frames
  // and take over the new position in the first frame after the brain is back on.
  b.transform().setPosition({9, 9, 9});
  frames(2);
  expectNear(brain.transform().position(), {-5, 0, 0});
  brain.setEnabled(true);
  frames(1);
  expectNear(brain.transform().position(), {9, 9, 9});
}

TEST_F(VirtualCameraTest, WithoutASoloCameraTheHighestPriorityThenTheLastEnabledIsLive) {
  EXPECT_EQ(engine::VirtualCamera::live(), nullptr) << "no cameras at all";
  engine::VirtualCamera& a = vcam("A");
  engine::VirtualCamera& b = vcam("B");
  EXPECT_EQ(a.priority(), engine::VirtualCamera::kDefaultPriority);
  EXPECT_EQ(engine::VirtualCamera::live(), &b) << "equal priorities: the one enabled last";
  // Switching off and on again makes this camera the last enabled, which is what decides between
  // equal priorities.
  a.setEnabled(false);
  a.setEnabled(true);
  EXPECT_EQ(engine::VirtualCamera::live(), &a);
  // A higher priority outweighs the order: the other camera was enabled later and still loses.
  b.setPriority(11);
  EXPECT_EQ(engine::VirtualCamera::live(), &b);
  b.sceneObject().setActive(false);
  EXPECT_EQ(engine::VirtualCamera::live(), &a) << "an inactive camera is not chosen";

  // The solo camera wins even while its object is inactive, until it is cleared.
  engine::VirtualCamera::setSolo(&b);
  EXPECT_EQ(engine::VirtualCamera::live(), &b);
  // The camera that was solo is still inactive, so clearing the setting lets the other one win in
  // spite of its lower priority.
  engine::VirtualCamera::setSolo(nullptr);
  EXPECT_EQ(engine::VirtualCamera::solo(), nullptr);
  EXPECT_EQ(engine::VirtualCamera::live(), &a);
}

TEST_F(VirtualCameraTest, ADestroyedSoloCameraIsNoLongerSoloAndTheBrainKeepsItsLastPose) {
  engine::CameraBrain& brain = brainCamera();
  engine::VirtualCamera& a = vcam("A", {4, 0, 0});
  engine::VirtualCamera::setSolo(&a);
  frames(1);
  // The object is freed only later, but the solo setting must not point to it from this moment on.
  eng().destroy(a.sceneObject());
  EXPECT_EQ(engine::VirtualCamera::solo(), nullptr) << "already while it is on its way out";
  frames(2);
  EXPECT_EQ(engine::VirtualCamera::live(), nullptr);
  EXPECT_EQ(brain.activeCamera(), nullptr);
  // With no live camera the brain writes no pose at all, so the picture does not jump to the
  // origin.
  expectNear(brain.transform().position(), {4, 0, 0});
}

// ---- transposer and hard look-at ----

TEST_F(VirtualCameraTest, TransposerFollowsAtTheOffsetInTheTargetsHeadingIgnoringItsPitch) {
  auto& target = eng().createObject("Target");
  target.transform().setPosition({1, 0, 0});
  // Turned right by 90 degrees and pitched down: only the heading counts.
  target.transform().setRotation(yaw(90) * engine::quatFromEuler({30, 0, 0}));
  engine::VirtualCamera& camera = vcam("Follow", {50, 50, 50});
  camera.setFollow(&target.transform());
  engine::Transposer& body = camera.addTransposer();
  body.followOffset = {0, 1, 2};
  // Updates this camera alone, without a frame of the engine and without damping, so it goes
  // straight from its far starting point to the goal.
  camera.updateStateNow();
  // Turned by 90 degrees, the offset (0, 1, 2) becomes (2, 1, 0), and added to the target at (1,
  // 0, 0) it gives (3, 1, 0). Had the pitch counted, the height would differ from 1.
  expectNear(camera.transform().position(), {3, 1, 0});
  EXPECT_EQ(camera.bodyAs<engine::Transposer>(), &body);
  // Asking for a body of another type gives null, not a wrong cast.
  EXPECT_EQ(camera.bodyAs<engine::TrackedDolly>(), nullptr);
}

TEST_F(VirtualCameraTest, TransposerDampsEachAxisByItsOwnTimeAndUpdateNowSkipsTheDamping) {
  auto& target = eng().createObject("Target");
  engine::VirtualCamera& camera = vcam("Follow");
  camera.setFollow(&target.transform());
  engine::Transposer& body = camera.addTransposer();
  body.followOffset = {0, 0, 0};
  // Only y is damped, so a mix-up of the axes would show at once in x or z.
  body.xDamping = 0;
  body.yDamping = 1;
  body.zDamping = 0;
  camera.updateState(engine::kUp, 0.1f);   // the first update places it: nothing to damp from
  expectNear(camera.transform().position(), {0, 0, 0});

  target.transform().setPosition({10, 10, 10});
  // The target jumped by 10 on each axis, and only 0.1 s passes. The axes without damping arrive
  // in this update, while y must lie strictly between start and goal.
  camera.updateState(engine::kUp, 0.1f);
  const glm::vec3 damped = camera.transform().position();
  EXPECT_NEAR(damped.x, 10, 1e-4) << "no x damping";
  EXPECT_NEAR(damped.z, 10, 1e-4) << "no z damping";
  EXPECT_GT(damped.y, 1.0f);
  EXPECT_LT(damped.y, 9.0f) << "y made up only part of the way in 0.1 s";
  // Ten more updates bring the total to 1.1 s, just over the damping time of 1 s. The rest of the
  // way shrinks but need not be gone, hence the tolerance of 0.15.
  for (int i = 0; i < 10; ++i) camera.updateState(engine::kUp, 0.1f);
  EXPECT_NEAR(camera.transform().position().y, 10, 0.15) << "about all of it within one damping time";

  target.transform().setPosition({0, -20, 0});
  // The height has to change from about 10 to -20; with damping, one update would cover only part
  // of that.
  camera.updateStateNow();
  expectNear(camera.transform().position(), {0, -20, 0});
}

TEST_F(VirtualCameraTest, HardLookAtFacesTheTargetWithTheWorldUpAndKeepsItsTurnOnTheTarget) {
  auto& target = eng().createObject("Target");
  target.transform().setPosition({5, 0, 0});
  engine::VirtualCamera& camera = vcam("Aim");
  camera.setLookAt(&target.transform());
  camera.addHardLookAt();
  camera.updateStateNow();
  // The camera stands at the origin and the target at x = 5, so forward is +x, with no roll.
  expectNear(camera.transform().forward(), {1, 0, 0});
  expectNear(camera.transform().up(), {0, 1, 0});

  // Standing on the target gives no direction: the last rotation stays.
  camera.transform().setPosition({5, 0, 0});
  camera.updateStateNow();
  expectNear(camera.transform().forward(), {1, 0, 0});

  // A target that is gone is no target.
  eng().destroy(target);
  // No frame has run since the target was destroyed: the camera drops it at once, not when it is
  // freed.
  EXPECT_EQ(camera.lookAt(), nullptr);
}

TEST_F(VirtualCameraTest, FollowAndLookAtTogetherFrameTheTargetFromBehindAndAbove) {
  auto& target = eng().createObject("Target");
  engine::VirtualCamera& camera = vcam("Rig");
  camera.setFollow(&target.transform());
  camera.setLookAt(&target.transform());
  camera.addTransposer().followOffset = {0, 3, -4};
  camera.addHardLookAt();
  // The body has to place the camera before the aim turns it. Aiming first would start from the
  // origin, where the target itself stands, and find no direction.
  camera.updateStateNow();
  expectNear(camera.transform().position(), {0, 3, -4});
  // From (0, 3, -4) back to the origin is (0, -3, 4), which has length 5, so forward is (0, -0.6,
  // 0.8).
  expectNear(camera.transform().forward(), glm::normalize(glm::vec3(0, -3, 4)));
}

// ---- dolly paths and the tracked dolly ----

TEST_F(VirtualCameraTest, DollyPathEvaluatesPositionsAlongItsWaypointsInItsObjectsSpaceClamped) {
  // The object stands one unit up, so every expected point has y = 1 although the waypoints have
  // 0.
  engine::DollyPath& p = path("Track", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, {0, 1, 0});
  EXPECT_EQ(p.maxPosition(), 2.0f);
  struct Case {
    float position;
    glm::vec3 expected;
  };
  // Position 1.5 is halfway along the second stretch, which gives z = 5. Positions outside 0 to 2
  // stop at the nearer end: 7 gives the last waypoint and -3 the first.
  const std::vector<Case> cases = {
      {0, {0, 1, 0}}, {0.5f, {5, 1, 0}}, {1, {10, 1, 0}}, {1.5f, {10, 1, 5}},
      {2, {10, 1, 10}}, {7, {10, 1, 10}}, {-3, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    expectNear(p.evaluatePosition(c.position), c.expected);
  }
  // A longer position range spreads over the same waypoints.
  p.setMaxPosition(20);
  expectNear(p.evaluatePosition(5), {5, 1, 0});
  p.setMaxPosition(-4);
  EXPECT_EQ(p.maxPosition(), 0.0f) << "negative maxima read as 0";
  // With a range of 0 every position is clamped to 0, which is the first waypoint, and nothing is
  // divided by the empty range.
  expectNear(p.evaluatePosition(1), {0, 1, 0});
}

TEST_F(VirtualCameraTest, PathsAreFoundByObjectNameFirstMadeFirstAndNotOnceTheyAreGoing) {
  engine::DollyPath& first = path("Track", {{0, 0, 0}});
  engine::DollyPath& second = path("Track", {{1, 0, 0}});
  path("Other", {{2, 0, 0}});
  EXPECT_EQ(engine::DollyPath::find("Track"), &first);
  EXPECT_EQ(engine::DollyPath::find("Missing"), nullptr);
  // The first path is only marked for destruction here, yet the search must already pass over it
  // and find the second of the same name.
  eng().destroy(first.sceneObject());
  EXPECT_EQ(engine::DollyPath::find("Track"), &second);
}

TEST_F(VirtualCameraTest, TrackedDollyClampsItsPositionToThePathAndPlacesTheCameraOnIt) {
  engine::DollyPath& p = path("Track", {{0, 0, 0}, {10, 0, 0}});
  engine::VirtualCamera& camera = vcam("Dolly", {0, 5, 0}, yaw(45));
  engine::TrackedDolly& dolly = camera.addTrackedDolly();
  // There is no range to clamp to yet, so the value is dropped, and the camera keeps its own
  // position in the update below.
  dolly.setPathPosition(0.5f);
  EXPECT_EQ(dolly.pathPosition(), 0.0f) << "without a path every position is 0";
  camera.updateStateNow();
  expectNear(camera.transform().position(), {0, 5, 0});

  dolly.setPath(&p);
  struct Step {
    bool add;
    float value;
    float expected;
  };
  // The steps share one dolly, so each addition starts from the clamped result before it: 0 + 0.25
  // is 0.25, adding 5 stops at 1, then 1 - 0.5 is 0.5, and taking 9 away stops at 0. If 5.25 had
  // been stored, the step after it would still give 1.
  const std::vector<Step> steps = {
      {false, 0.5f, 0.5f}, {false, 1.5f, 1.0f}, {false, -1, 0}, {true, 0.25f, 0.25f}, {true, 5, 1}, {true, -0.5f, 0.5f},
      {true, -9, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.value);
    if (s.add) dolly.addPathPosition(s.value);
    else dolly.setPathPosition(s.value);
    EXPECT_FLOAT_EQ(dolly.pathPosition(), s.expected);
  }
  dolly.setPathPosition(0.3f);
  camera.updateStateNow();
  // 0.3 of the way from x = 0 to x = 10 is 3. The height drops from 5 to 0, as the path gives the
  // whole position.
  expectNear(camera.transform().position(), {3, 0, 0});
  EXPECT_TRUE(engine::approximately(camera.transform().rotation(), yaw(45))) << "the dolly leaves the rotation";

  // A path that goes away leaves the camera where it stands.
  eng().destroy(p.sceneObject());
  // A frame lets the destroyed path be freed, so the dolly must have let go of it before the
  // camera is updated again.
  frames(1);
  EXPECT_EQ(dolly.path(), nullptr);
  camera.updateStateNow();
  expectNear(camera.transform().position(), {3, 0, 0});
}

TEST_F(VirtualCameraTest, ACopiedCameraKeepsItsClearFlags) {
  auto& object = eng().createObject("Cam");
  auto& camera = object.addComponent<engine::Camera>();
  EXPECT_EQ(camera.clearFlags(), engine::CameraClearFlags::Skybox);
  // Both values differ from those of a new camera, so a copy that lost them would be noticed.
  camera.setClearFlags(engine::CameraClearFlags::DepthOnly);
  camera.setDepth(9);
  // The whole object is copied, and the camera is then looked up on the copy; the pointer is
  // checked before it is used.
  auto* copied = eng().instantiate(object).getComponent<engine::Camera>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clearFlags(), engine::CameraClearFlags::DepthOnly);
  EXPECT_EQ(copied->depth(), 9.0f);
}

}  // namespace
