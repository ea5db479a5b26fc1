// Camera elements: the main camera with its brain and front camera, the
// virtual cameras that become solo when shown, the follow camera's rig on a
// character, and the track camera riding its dolly path at the path's own
// speed on a real-time timer. Frames are 1/30 s on the simulated clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "courseware/elements/CameraElements.h"
#include "courseware/elements/CharacterElements.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/DollyPath.h"
#include "platform/engine/Layers.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/VirtualCamera.h"
#include "support/EngineTest.h"
#include "world/ik/IKRig.h"

namespace {

using json = nlohmann::json;

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  SCOPED_TRACE(what);
  expectNear(actual, expected);
}

// Goes from layer name to number to mask, so that a culling mask can be tested bit by bit without
// writing layer numbers here.
std::uint32_t bit(const char* layer) { return engine::Layers::maskOf(engine::Layers::nameToLayer(layer)); }

class CameraElementTest : public EngineTest {
 protected:
  /// Loads `element`; returns how often its completion ran.
  int load(CoursewareElement& element) {
    // The count is read as soon as Load returns, so it shows whether the completion ran inside the
    // call. The callback holds a reference to this local, so it must not run later than that.
    int calls = 0;
    element.Load(0, [&calls](CoursewareElement&) { ++calls; }, nullptr);
    return calls;
  }

  std::unique_ptr<MainCameraElement> mainCamera() {
    auto camera = std::make_unique<MainCameraElement>(std::string("main"));
    EXPECT_EQ(load(*camera), 1);
    return camera;
  }

  template <class T>
  std::unique_ptr<T> virtualCamera(const std::string& id) {
    auto camera = std::make_unique<T>(id);
    EXPECT_EQ(load(*camera), 1);
    return camera;
  }

  /// A dolly path along +X from `start`, `length` long, ridden in `seconds`.
  engine::DollyPath& track(const char* name, glm::vec3 start, float length, float seconds,
                           glm::vec3 orientation = glm::vec3(0.0f)) {
    // The waypoints are relative to the object, so the path ends `length` to the right of `start`.
    // With a maximum position of 1 the speed is 1 / `seconds`: 10 s gives 0.1 per second.
    auto& object = eng().createObject(name);
    object.transform().setPosition(start);
    auto& path = object.addComponent<engine::DollyPath>();
    path.setWaypoints({{0, 0, 0}, {length, 0, 0}});
    path.setMaxPosition(1);
    path.setDuration(seconds);
    path.setOrientation(orientation);
    return path;
  }

  // Built from json because the path's name comes with the item; the constructor that takes an id
  // alone names no path. The path is looked up by this name, so it has to match the name given to
  // `track`.
  std::unique_ptr<TrackCameraElement> trackCamera(const std::string& pathName) {
    auto camera = std::make_unique<TrackCameraElement>(json{{"type", 53}, {"id", "t1"}, {"pathName", pathName}});
    EXPECT_EQ(load(*camera), 1);
    return camera;
  }

  static glm::vec3 at(const VirtualCameraElement& camera) { return camera.GetTransform()->position(); }
  void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }
};

// ---- the main camera ----

TEST_F(CameraElementTest, MainCameraBuildsItsCameraAndFrontCameraAtOnceWithTheBrainOff) {
  auto main = mainCamera();
  EXPECT_EQ(main->GetElementType(), 1);
  EXPECT_EQ(main->GetState(), ElementState::Loaded);
  engine::SceneObject* object = main->GetSceneObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "MainCamera");
  EXPECT_EQ(object->tag(), "MainCamera");
  EXPECT_EQ(object->transform().parent(), nullptr);

  engine::Camera* camera = main->GetMainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(engine::Camera::main(), camera);
  EXPECT_EQ(camera->fieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.1f);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::Skybox);
  // None of the three layers may be in the mask. RenderFront is left to the front camera, which
  // draws that layer alone; in both masks its objects would be drawn twice.
  EXPECT_EQ(camera->cullingMask() & (bit("UI") | bit("RenderFront") | bit("RenderMiddle")), 0u);
  for (const char* drawn : {"Default", "Floor", "Props", "Humanoid", "Animal", "Screen"})
    EXPECT_NE(camera->cullingMask() & bit(drawn), 0u) << drawn;

  engine::CameraBrain* brain = main->GetBrain();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(&brain->sceneObject(), object);
  EXPECT_FALSE(brain->enabled()) << "off until the timeline's first refresh";
  // A cut of 0 s: when another camera becomes solo, the main camera is there in the next frame.
  // Tests that run a single frame before checking its position depend on this.
  EXPECT_EQ(brain->defaultBlend.style, engine::CameraBlend::Style::Cut);
  EXPECT_EQ(brain->defaultBlend.seconds, 0.0f);

  engine::SceneObject* front = main->GetFrontCamera();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->name(), "FrontCamera");
  // A child without any offset, so the front camera goes wherever the brain puts the main one and
  // needs no update of its own.
  EXPECT_EQ(front->transform().parent(), &object->transform());
  EXPECT_EQ(front->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(engine::approximately(front->transform().localRotation(), glm::quat(1, 0, 0, 0)));
  auto* frontCamera = front->getComponent<engine::Camera>();
  ASSERT_NE(frontCamera, nullptr);
  EXPECT_EQ(frontCamera->cullingMask(), bit("RenderFront"));
  // Clears the depth and keeps the colours: the main picture stays, and the front layer is drawn
  // over it whatever stands nearer in the scene.
  EXPECT_EQ(frontCamera->clearFlags(), engine::CameraClearFlags::DepthOnly);
  EXPECT_EQ(frontCamera->depth(), 9.0f);
  EXPECT_GT(frontCamera->depth(), camera->depth()) << "drawn over the main picture";
  // Both cameras must project alike, or objects on the front layer would not line up with the
  // scene behind them.
  EXPECT_EQ(frontCamera->fieldOfView(), camera->fieldOfView());
  EXPECT_EQ(frontCamera->nearClipPlane(), camera->nearClipPlane());
}

TEST_F(CameraElementTest, TheSceneIsSeenFromTheCreatedPoseUntilTheBrainIsOn) {
  auto main = mainCamera();
  main->SetPose({0, 1, -10}, glm::quat(1, 0, 0, 0));
  auto shot = virtualCamera<SimpleCameraElement>("s1");
  shot->SetPose({5, 5, 5}, engine::quatFromEuler({0, 90, 0}));
  // The camera is solo already while the brain is off. The three frames show that being solo alone
  // does not move the main camera.
  shot->SetActive(true);
  frames(3);
  expectNear(main->GetSceneObject()->transform().position(), {0, 1, -10});
  EXPECT_FALSE(main->IsVirtualCameraDriven());

  main->SetBrainEnabled(true);
  EXPECT_TRUE(main->IsVirtualCameraDriven());
  // Driven is true as soon as the brain is on and a camera is solo, but the pose arrives with the
  // next frame, when the brain updates.
  frames(1);
  expectNear(main->GetSceneObject()->transform().position(), {5, 5, 5});
  expectNear(main->GetSceneObject()->transform().forward(), {1, 0, 0});

  // Without a solo camera the brain is on but nothing drives it.
  engine::VirtualCamera::setSolo(nullptr);
  EXPECT_FALSE(main->IsVirtualCameraDriven());
}

TEST_F(CameraElementTest, UnloadingTheMainCameraClearsTheSoloCameraWhileVirtualCamerasStayLoaded) {
  auto main = mainCamera();
  auto shot = virtualCamera<SimpleCameraElement>("s1");
  shot->SetActive(true);
  ASSERT_EQ(engine::VirtualCamera::solo(), shot->GetVirtualCamera());

  int callbacks = 0;
  // The first argument asks for the callback: with true it runs before Unload returns, with false
  // it does not run.
  main->Unload(true, [&callbacks](CoursewareElement&) { ++callbacks; });
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(main->GetState(), ElementState::NotLoaded);
  EXPECT_EQ(engine::VirtualCamera::solo(), nullptr);
  EXPECT_NE(shot->GetVirtualCamera(), nullptr) << "the virtual camera itself is untouched";
  // The state changes at once, while the object itself is gone after a frame. The checks for the
  // camera and the brain therefore wait for one.
  frames(1);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  EXPECT_EQ(main->GetBrain(), nullptr);

  // The brain is gone with its object: switching it does nothing.
  main->SetBrainEnabled(true);
  EXPECT_FALSE(main->IsVirtualCameraDriven());

  // A second unload finds no object: it says so and goes on.
  log.clear();
  // Unloading twice is allowed. The second call has no object to destroy, logs that, and the state
  // stays NotLoaded.
  main->Unload(false, nullptr);
  EXPECT_TRUE(log.containsPart("scene object is missing"));
  EXPECT_EQ(main->GetState(), ElementState::NotLoaded);
}

TEST_F(CameraElementTest, SetBrainEnabledBeforeLoadingDoesNothing) {
  MainCameraElement main(std::string("main"));
  main.SetBrainEnabled(true);
  EXPECT_EQ(main.GetBrain(), nullptr);
  EXPECT_FALSE(main.IsVirtualCameraDriven());
}

// ---- virtual cameras ----

TEST_F(CameraElementTest, EachVirtualCameraLivesOnAnObjectOfItsOwnNameFromLoadToUnload) {
  struct Case {
    std::unique_ptr<VirtualCameraElement> element;
    int type;
    const char* objectName;
  };
  std::vector<Case> cases;
  // All three get the same id. The prefix of the class keeps their object names apart, so elements
  // of different types can share an id without meeting on one object.
  cases.push_back({std::make_unique<SimpleCameraElement>(std::string("7")), 51, "Svcam7"});
  cases.push_back({std::make_unique<FollowCameraElement>(std::string("7")), 52, "Fvcam7"});
  cases.push_back({std::make_unique<TrackCameraElement>(std::string("7")), 53, "Tkvcam7"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.objectName);
    VirtualCameraElement& camera = *c.element;
    EXPECT_EQ(camera.GetElementType(), c.type);
    EXPECT_EQ(camera.GetVirtualCamera(), nullptr);
    EXPECT_EQ(camera.GetTransform(), nullptr);
    // Before loading there is no object, so posing and showing are ignored and not remembered: the
    // camera does not become solo when it is loaded later.
    camera.SetPose({1, 1, 1}, glm::quat(1, 0, 0, 0));   // nothing to pose yet
    camera.SetActive(true);                              // nothing to show yet
    EXPECT_EQ(engine::VirtualCamera::solo(), nullptr);

    EXPECT_EQ(load(camera), 1);
    EXPECT_EQ(camera.GetState(), ElementState::Loaded);
    engine::VirtualCamera* vcam = camera.GetVirtualCamera();
    ASSERT_NE(vcam, nullptr);
    EXPECT_EQ(vcam->sceneObject().name(), c.objectName);
    EXPECT_EQ(vcam->priority(), engine::VirtualCamera::kDefaultPriority);
    EXPECT_EQ(camera.GetTransform(), &vcam->transform());
    // A second call keeps the camera that is there. Making another would leave the pointers taken
    // so far on the old one.
    camera.CreateCamera();
    EXPECT_EQ(camera.GetVirtualCamera(), vcam) << "made once";

    camera.SetPose({1, 2, 3}, engine::quatFromEuler({0, 45, 0}));
    expectNear(camera.GetTransform()->position(), {1, 2, 3});

    int callbacks = 0;
    camera.Unload(false, [&callbacks](CoursewareElement&) { ++callbacks; });
    EXPECT_EQ(callbacks, 0) << "no callback for a synchronous unload";
    EXPECT_EQ(camera.GetState(), ElementState::NotLoaded);
    EXPECT_EQ(camera.GetVirtualCamera(), nullptr);
    // The element forgets its camera at once, but the object leaves the engine with the next
    // frame, so live() is asked after it.
    frames(1);
    EXPECT_EQ(engine::VirtualCamera::live(), nullptr) << "its object is gone";
    // The same element can be loaded again after an unload; it makes a new object and completes
    // once more.
    EXPECT_EQ(load(camera), 1);
    camera.Unload(true, [&callbacks](CoursewareElement&) { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    frames(1);
  }
}

TEST_F(CameraElementTest, ShowingMakesACameraSoloAndHidingLeavesItSolo) {
  auto a = virtualCamera<SimpleCameraElement>("a");
  auto b = virtualCamera<FollowCameraElement>("b");
  a->SetActive(true);
  b->SetActive(true);
  EXPECT_EQ(engine::VirtualCamera::solo(), b->GetVirtualCamera()) << "the one shown last";
  // Hiding neither clears the solo camera nor goes back to the one shown before. A picture changes
  // just when another camera is shown, so the order of hiding the old and showing the new one does
  // not matter.
  b->SetActive(false);
  EXPECT_EQ(engine::VirtualCamera::solo(), b->GetVirtualCamera());
  EXPECT_TRUE(b->GetVirtualCamera()->sceneObject().activeSelf()) << "hiding does not touch the object";
  a->SetActive(false);
  EXPECT_EQ(engine::VirtualCamera::solo(), b->GetVirtualCamera());
  a->SetActive(true);
  EXPECT_EQ(engine::VirtualCamera::solo(), a->GetVirtualCamera());
}

// ---- the follow camera ----

class FollowCameraTest : public CameraElementTest {
 protected:
  engine::SceneObject& child(engine::SceneObject& parent, const char* name, glm::vec3 local) {
    auto& object = eng().createObject(name);
    object.transform().setParent(&parent.transform(), false);
    object.transform().setLocalPosition(local);
    return object;
  }
  /// A humanoid 1.8 high at `position` with a rig whose head bone is "Head".
  std::unique_ptr<HumanoidElement> humanoid(glm::vec3 position) {
    // The bones hang one below the other, which puts the head at 1 + 0.3 + 0.4 = 1.7 above the
    // root. The rig is attached once they are in place.
    auto element = std::make_unique<HumanoidElement>(std::string("h1"));
    auto& root = eng().createObject("Girl");
    root.transform().setPosition(position);
    auto& pelvis = child(root, "Pelvis", {0, 1, 0});
    auto& spine = child(pelvis, "Spine", {0, 0.3f, 0});
    child(spine, "Head", {0, 0.4f, 0});
    IKRig::Attach(root);
    element->SetSceneObject(&root);
    // The height is taken from the bounds, 1.8, and not from the bones. It sets how high and how
    // far away the follow camera stands.
    element->SetBounds(engine::Bounds({0, 0.9f, 0}, {0.5f, 1.8f, 0.5f}));
    return element;
  }
  std::unique_ptr<AnimalElement> animal(glm::vec3 position) {
    auto element = std::make_unique<AnimalElement>(std::string("dog"));
    auto& root = eng().createObject("Dog");
    root.transform().setPosition(position);
    // A child named Head on purpose: the camera is expected to look at the root of an animal and
    // not to pick this one up.
    child(root, "Head", {0, 0.5f, 0.5f});
    element->SetSceneObject(&root);
    element->SetBounds(engine::Bounds({0, 0.3f, 0}, {0.4f, 0.6f, 1.0f}));
    return element;
  }
};

TEST_F(FollowCameraTest, BoundToAHumanoidItFollowsAtItsHeightAndLooksAtItsHead) {
  auto girl = humanoid({2, 0, 0});
  auto follow = virtualCamera<FollowCameraElement>("f1");
  EXPECT_EQ(follow->GetVirtualCamera()->body(), nullptr) << "bare until a target is bound";
  EXPECT_EQ(follow->GetVirtualCamera()->aim(), nullptr);
  follow->SetFollowTarget(girl.get());

  engine::VirtualCamera* vcam = follow->GetVirtualCamera();
  auto* body = vcam->bodyAs<engine::Transposer>();
  ASSERT_NE(body, nullptr);
  // One height up and two heights along +Z: 1.8 and 3.6. The +Z side is the character's front, so
  // the camera sees the face.
  expectNear(body->followOffset, {0, 1.8f, 3.6f});
  // No damping along x and z or in yaw: the camera keeps up with the character without lag. The
  // vertical axis keeps its default and is compared with a fresh Transposer, so a changed default
  // does not break the test.
  EXPECT_EQ(body->xDamping, 0.0f);
  EXPECT_EQ(body->zDamping, 0.0f);
  EXPECT_EQ(body->yawDamping, 0.0f);
  EXPECT_EQ(body->yDamping, engine::Transposer().yDamping) << "the system's default";
  EXPECT_NE(vcam->aimAs<engine::HardLookAt>(), nullptr);
  EXPECT_EQ(vcam->follow(), &girl->GetSceneObject()->transform());
  ASSERT_NE(girl->GetHeadTransform(), nullptr);
  EXPECT_EQ(vcam->lookAt(), girl->GetHeadTransform());

  // Places the camera directly. There is no main camera in this test, so no brain would do it in a
  // frame.
  vcam->updateStateNow();
  expectNear(at(*follow), {2, 1.8f, 3.6f});
  const glm::vec3 head = girl->GetHeadTransform()->position();
  // From 2,1.8,3.6 to the head at 2,1.7,0 the direction is 0,-0.1,-3.6 before normalising: back
  // towards -Z and slightly down.
  expectNear(follow->GetTransform()->forward(), glm::normalize(head - at(*follow)));
}

TEST_F(FollowCameraTest, BoundToAnAnimalItLooksAtItsRoot) {
  auto dog = animal({0, 0, 5});
  auto follow = virtualCamera<FollowCameraElement>("f1");
  follow->SetFollowTarget(dog.get());
  engine::VirtualCamera* vcam = follow->GetVirtualCamera();
  EXPECT_EQ(vcam->lookAt(), &dog->GetSceneObject()->transform()) << "not a child named Head";
  // The same rule with the animal's height of 0.6: 0.6 up and 1.2 along +Z.
  expectNear(vcam->bodyAs<engine::Transposer>()->followOffset, {0, 0.6f, 1.2f});
}

TEST_F(FollowCameraTest, ATargetBoundBeforeLoadingIsRiggedWhenTheCameraIsMade) {
  auto girl = humanoid({0, 0, 0});
  FollowCameraElement follow(std::string("f1"));
  // There is no camera to rig yet, so the target is kept and the rig is built by the load.
  follow.SetFollowTarget(girl.get());
  follow.SetFollowTarget(nullptr);   // no target: the binding stays
  EXPECT_EQ(load(follow), 1);
  engine::VirtualCamera* vcam = follow.GetVirtualCamera();
  ASSERT_NE(vcam->bodyAs<engine::Transposer>(), nullptr);
  EXPECT_EQ(vcam->follow(), &girl->GetSceneObject()->transform());
  follow.Unload(false, nullptr);
}

// ---- the track camera ----

TEST_F(CameraElementTest, TrackCameraStartsAtThePathsStartTurnedAsThePathSays) {
  // The object stands at height 2, so the start and end positions show that waypoints are taken
  // relative to it: the end is 20,2,0.
  track("Rail", {0, 2, 0}, 20, 10, {10, 90, 0});
  auto camera = trackCamera("Rail");
  EXPECT_EQ(camera->GetPathName(), "Rail");
  ASSERT_NE(camera->FindPath(), nullptr);
  ASSERT_NE(camera->GetDolly(), nullptr);
  EXPECT_EQ(camera->GetDolly()->path(), camera->FindPath());
  expectNear(at(*camera), {0, 2, 0});
  expectNear(camera->GetTransform()->eulerAngles(), {10, 90, 0});
  // The whole path position of 1 divided by its 10 s, not the 20 units of length: a longer path
  // with the same duration has the same speed here.
  EXPECT_FLOAT_EQ(camera->GetPathSpeed(), 0.1f) << "path units per second";
  expectNear(camera->GetPathEndPosition(), {20, 2, 0});
  EXPECT_FALSE(camera->IsDollyRunning());
}

TEST_F(CameraElementTest, SetPathProgressMovesTheDollyAndJumpsOnlyWhenAskedTo) {
  track("Rail", {0, 0, 0}, 20, 10);
  auto camera = trackCamera("Rail");
  // A quarter of 20 units is 5. The second argument places the camera at once, where otherwise the
  // dolly alone is set.
  camera->SetPathProgress(0.25f, true);
  expectNear(at(*camera), {5, 0, 0});
  camera->SetPathProgress(1.5f, true);
  EXPECT_FLOAT_EQ(camera->GetDolly()->pathPosition(), 1.0f);
  expectNear(at(*camera), {20, 0, 0}, "clamped to the path's end");
  camera->SetPathProgress(-1, true);
  expectNear(at(*camera), {0, 0, 0});

  // The two can differ for a while: the dolly is at 0.5 but the camera still stands at the start.
  // Code that reads the camera's position in the same frame has to ask for the jump.
  camera->SetPathProgress(0.5f, false);
  EXPECT_FLOAT_EQ(camera->GetDolly()->pathPosition(), 0.5f);
  expectNear(at(*camera), {0, 0, 0}, "placed when the camera next updates");
  camera->GetVirtualCamera()->updateStateNow();
  expectNear(at(*camera), {10, 0, 0});
}

TEST_F(CameraElementTest, TheDollyRunsThePathInItsOwnDurationOnRealTimeWithOneTimer) {
  track("Rail", {0, 0, 0}, 20, 10);
  auto main = mainCamera();
  main->SetBrainEnabled(true);
  auto camera = trackCamera("Rail");
  camera->SetActive(true);
  camera->StartDolly();
  // Keeps its own hold on the timer, so that it can still be asked whether it is done after
  // StopDolly has let go of it.
  const Timer::Ptr timer = camera->DollyTimer;
  ASSERT_NE(timer, nullptr);
  camera->StartDolly();
  EXPECT_EQ(camera->DollyTimer, timer) << "one timer";

  // Real time: a stopped game clock does not stop the ride.
  engine::Time::setTimeScale(0);
  seconds(5);
  // One frame adds 0.0033, so 0.02 allows for a few frames. Over 20 units that is 0.4, the
  // tolerance used for the position below.
  EXPECT_NEAR(camera->GetDolly()->pathPosition(), 0.5f, 0.02f);
  expectNear(main->GetSceneObject()->transform().position(), at(*camera), 1e-4f);
  expectNear(at(*camera), {10, 0, 0}, 0.4f);
  // The scale belongs to the engine's clock and not to this element, so it is put back before the
  // ride goes on.
  engine::Time::setTimeScale(1);

  camera->PauseDolly();
  const float paused = camera->GetDolly()->pathPosition();
  seconds(2);
  EXPECT_EQ(camera->GetDolly()->pathPosition(), paused);
  camera->ResumeDolly();
  // 5 s before the pause and 5.2 s after it are just over the path's 10 s, so the dolly has
  // arrived and is held at exactly 1.
  seconds(5.2);
  EXPECT_FLOAT_EQ(camera->GetDolly()->pathPosition(), 1.0f);
  expectNear(main->GetSceneObject()->transform().position(), {20, 0, 0});

  // Back at the start, a ride that went on would be seen: the second below would bring it to 0.1,
  // while the expected value is exactly 0.
  camera->SetPathProgress(0, true);
  camera->StopDolly();
  EXPECT_FALSE(camera->IsDollyRunning());
  EXPECT_TRUE(timer->isDone());
  seconds(1);
  EXPECT_EQ(camera->GetDolly()->pathPosition(), 0.0f);
  camera->StopDolly();   // again: nothing
}

TEST_F(CameraElementTest, TheDollyAdvancesAtMostOncePerFrame) {
  track("Rail", {0, 0, 0}, 30, 1);
  auto camera = trackCamera("Rail");
  frames(1);
  // Called directly and without StartDolly, so no timer advances the dolly in between and each
  // step can be counted.
  camera->AdvanceDolly();
  const float once = camera->GetDolly()->pathPosition();
  EXPECT_NEAR(once, 1.0f / 30.0f, 1e-4f) << "speed 1 per second over one frame";
  // The timer's tick and the direct call share one guard. Whichever comes first in a frame moves
  // the dolly by 1/30; the others in that frame add nothing, so the ride does not go faster when
  // both happen.
  camera->OnDollyTick();
  camera->AdvanceDolly();
  EXPECT_EQ(camera->GetDolly()->pathPosition(), once);
  frames(1);
  camera->OnDollyTick();
  EXPECT_NEAR(camera->GetDolly()->pathPosition(), 2.0f / 30.0f, 1e-4f);
}

TEST_F(CameraElementTest, ATrackCameraWithoutItsPathStaysWhereItWasMade) {
  track("Rail", {0, 0, 0}, 20, 10);
  auto camera = trackCamera("Elsewhere");
  EXPECT_TRUE(log.containsPart("Elsewhere"));
  EXPECT_EQ(camera->GetState(), ElementState::Loaded);
  EXPECT_EQ(camera->FindPath(), nullptr);
  // The dolly exists without a path, so callers can use it without a null check but have to check
  // its path.
  ASSERT_NE(camera->GetDolly(), nullptr) << "a dolly without a path";
  EXPECT_EQ(camera->GetDolly()->path(), nullptr);
  EXPECT_EQ(camera->GetPathSpeed(), 0.0f);
  camera->SetPose({3, 3, 3}, glm::quat(1, 0, 0, 0));
  // Without a path the end position is where the camera itself stands, which a caller can use like
  // any other position.
  expectNear(camera->GetPathEndPosition(), {3, 3, 3});
  // Setting progress, starting and running for a second all leave the pose alone. The dolly may
  // still count as running, which is why unloading has to stop it.
  camera->SetPathProgress(1, true);
  camera->StartDolly();
  seconds(1);
  expectNear(at(*camera), {3, 3, 3});
  camera->Unload(false, nullptr);
  EXPECT_FALSE(camera->IsDollyRunning()) << "unloading stops the dolly";
}

// The path is missing when the camera is loaded and is looked up again by name when the progress
// is set. Halfway on 10 units is 5.
TEST_F(CameraElementTest, APathThatArrivesWithALaterSceneIsFoundOnTheNextUse) {
  auto camera = trackCamera("Late");
  track("Late", {0, 0, 0}, 10, 5);
  camera->SetPathProgress(0.5f, true);
  expectNear(at(*camera), {5, 0, 0});
}

}  // namespace
