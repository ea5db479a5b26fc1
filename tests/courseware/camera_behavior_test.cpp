// Camera behaviours: reading their items, the one-camera collection rule by
// priority and refresh kind, the brain and the first pose around the
// timeline's first refresh, and what each type does to its camera: fixed,
// pose (with a parent it keeps), path glides on the tween layer, the dolly
// track on its own clock, and the follow rig. Also the bindings a document
// can get wrong. Frames are 1/30 s; a courseware frame is 0.1 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "BehaviorPlayer.h"
#include "CoursewareDriver.h"
#include "CoursewareTestDoubles.h"
#include "courseware/CoursewareItems.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/CameraBehaviors.h"
#include "courseware/elements/CameraElements.h"
#include "courseware/elements/CharacterElements.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/DollyPath.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/VirtualCamera.h"
#include "support/EngineTest.h"

namespace {

using json = nlohmann::json;
using courseware_test::Player;

constexpr auto Init = RefreshState::Init;
constexpr auto Drag = RefreshState::Drag;
constexpr auto Play = RefreshState::Play;
constexpr auto OverrideShoot = RefreshState::OverrideShoot;

// glm takes w first here, so this is the rotation without a turn. The item texts below put w last,
// which is why the same rotation is written "0,0,0,1" there.
const glm::quat kIdentity{1, 0, 0, 0};

// Each component is checked on its own against an absolute tolerance, so a failure names the
// component that is off rather than just printing two vectors.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// A string as third argument picks this overload. It passes no tolerance on, so a labelled
// comparison uses the default of 1e-3; a label and a custom tolerance cannot be given together.
void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  SCOPED_TRACE(what);
  expectNear(actual, expected);
}

glm::quat yaw(float degrees) { return engine::quatFromEuler({0, degrees, 0}); }
// How far q is from no turn at all. It tells nothing about the axis, so it is a heading just for
// rotations about Y, as these tests use.
float yawOf(glm::quat q) { return engine::angleBetween(q, kIdentity); }

class CameraBehaviorTest : public EngineTest {
 protected:
  // Loads at frame 0 without callbacks. The tests use the camera or object right after this
  // returns, so they rely on these element types finishing their load inside the call. The caller
  // owns the element.
  template <class T>
  std::unique_ptr<T> loaded(const std::string& id) {
    auto element = std::make_unique<T>(id);
    element->Load(0, nullptr, nullptr);
    return element;
  }
  static glm::vec3 at(const VirtualCameraElement& camera) { return camera.GetTransform()->position(); }
  static glm::quat turn(const VirtualCameraElement& camera) { return camera.GetTransform()->rotation(); }
  // The null check comes first because solo() is null too while no camera is shown: an unloaded
  // camera would otherwise compare equal and count as solo.
  static bool isSolo(const VirtualCameraElement& camera) {
    return camera.GetVirtualCamera() && engine::VirtualCamera::solo() == camera.GetVirtualCamera();
  }
  // Adding 0.5 before the cast rounds to the nearest frame. 2.1 s is 63 frames even if the product
  // comes out a hair below 63, where a plain cast would drop one.
  void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }
};

// ---- reading items ----

TEST_F(CameraBehaviorTest, EveryTypeReadsTheCommonKeysItsOwnAndThePriorityDefaultingToTen) {
  // The entries are used again by index further down: 1 for the pose, 2 for the path and 4 for the
  // follow behaviour. Reordering them breaks those casts.
  const std::vector<json> items = {
      {{"type", 80}},
      {{"type", 81}, {"position", "1,2,3"}, {"rotation", "0,0.7071068,0,0.7071068"}, {"parentId", "p"}},
      {{"type", 82}, {"positions", {"0,0,0", "1,1,1", "2,2,2"}}, {"rotations", {"0,0,0,1", "0,1,0,0"}}},
      {{"type", 83}},
      {{"type", 84}, {"followId", "h1"}},
  };
  // The item is taken by value. The common keys are added to the copy, so the entries read again
  // after the loop still hold just what is written above.
  for (json item : items) {
    const int type = item["type"];
    SCOPED_TRACE(type);
    item["id"] = "b";
    item["frame"] = 5;
    item["endFrame"] = 25;
    item["elementId"] = "cam";
    // The pass without a priority has to come first: the key is added to the same item and not
    // taken out again, so the reversed order would never see the default of 10.
    for (bool withPriority : {false, true}) {
      if (withPriority) item["priority"] = 30;
      std::unique_ptr<CoursewareBehavior> made = CoursewareBehavior::Create(type, item);
      auto* camera = dynamic_cast<CameraBehavior*>(made.get());
      ASSERT_NE(camera, nullptr);
      EXPECT_EQ(camera->GetBehaviorType(), type);
      EXPECT_EQ(camera->Priority, withPriority ? 30 : 10);
      EXPECT_EQ(camera->startFrame, 5);
      EXPECT_EQ(camera->endFrame, 25);
      EXPECT_EQ(camera->elementId, "cam");
    }
  }

  // Built from the bare entry, without id, frames or elementId. The cast to a reference throws if
  // type 81 makes another class, which ends the test instead of going on with a null.
  auto pose = CoursewareBehavior::Create(81, items[1]);
  auto& p = dynamic_cast<PoseCameraBehavior&>(*pose);
  expectNear(p.Position, {1, 2, 3});
  // A quaternion holds half the angle: 0.7071068 is both the sine and the cosine of 45 degrees, so
  // y and w of that size make a turn of 90 degrees about Y.
  EXPECT_NEAR(yawOf(p.Rotation), 90, 1e-3);
  EXPECT_EQ(p.ParentId, "p");
  // The parent is reported as an element the behaviour needs besides its camera, so that it can be
  // handed over later through SetElements. The follow behaviour reports its followId in the same
  // way.
  EXPECT_EQ(p.GetElementIds(), std::vector<std::string>{"p"});
  EXPECT_TRUE(p.HasParent());

  auto path = CoursewareBehavior::Create(82, items[2]);
  auto& pc = dynamic_cast<PathCameraBehavior&>(*path);
  // Three positions next to two rotations are accepted: the arrays need not be equally long.
  // GetPosition then answers with the last position, index 2, and not with the second one.
  ASSERT_EQ(pc.Positions.size(), 3u);
  ASSERT_EQ(pc.Rotations.size(), 2u);
  expectNear(pc.GetPosition(), {2, 2, 2}, "the last entry");

  auto follow = CoursewareBehavior::Create(84, items[4]);
  EXPECT_EQ(dynamic_cast<FollowCameraBehavior&>(*follow).GetElementIds(), std::vector<std::string>{"h1"});

  auto parentless = CoursewareBehavior::Create(81, json{{"type", 81}, {"position", "0,0,0"}, {"rotation", "0,0,0,1"}});
  EXPECT_FALSE(dynamic_cast<PoseCameraBehavior&>(*parentless).HasParent());
}

// A path needs at least two positions and two rotations. With fewer in either array the item
// yields no behaviour and sets the skipped flag, while a missing array throws: the first costs one
// item, the second is an error of the whole document.
TEST_F(CameraBehaviorTest, PathItemsWithoutTwoKeyPosesAreSkippedOnTheirOwn) {
  const std::vector<std::pair<const char*, json>> unplayable = {
      {"a path with one position", {{"type", 82}, {"positions", {"0,0,0"}}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}},
      {"a path with one rotation", {{"type", 82}, {"positions", {"0,0,0", "1,0,0"}}, {"rotations", {"0,0,0,1"}}}},
      {"a path with empty arrays", {{"type", 82}, {"positions", json::array()}, {"rotations", json::array()}}},
  };
  for (const auto& [name, item] : unplayable) {
    SCOPED_TRACE(name);
    // Reset for each item, so that a flag set by the item before cannot make this one pass.
    bool skipped = false;
    EXPECT_EQ(CreateBehaviorItem(item["type"], item, skipped), nullptr);
    EXPECT_TRUE(skipped);
  }

  // In a document the rest is played.
  const json document = {
      {"totalFrame", 10},
      {"elements", json::array()},
      {"behaviors", {unplayable[0].second, {{"type", 80}, {"id", "kept"}, {"elementId", "s"}}}},
      {"npcBehaviors", json::array()},
  };
  CoursewareTimeline timeline(document);
  // The skipped path leaves no empty slot behind: the list holds one entry, and the item after it
  // in the document sits at index 0.
  ASSERT_EQ(timeline.GetAllBehaviors().size(), 1u);
  EXPECT_EQ(timeline.GetAllBehaviors()[0]->GetId(), "kept");

  // A path item without its arrays at all is a broken document, as for keyframe moves.
  EXPECT_THROW(CoursewareBehavior::Create(82, json{{"type", 82}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}),
               ValueFormatError);
}

// Unlike a path without its arrays, a pose item without a text does not throw. It logs its id and
// the key, and just the missing half falls back, to the origin or to no turn; the half that is
// there is still read.
TEST_F(CameraBehaviorTest, APoseItemWithoutItsTextsIsKeptAtTheOriginWithNoTurn) {
  // The item has no "type" key: the class is chosen by the number passed to Create, not by the
  // json.
  auto noPosition = CoursewareBehavior::Create(81, json{{"id", "p1"}, {"rotation", "0,0.7071068,0,0.7071068"}});
  EXPECT_TRUE(log.containsPart("p1: no \"position\""));
  auto& a = dynamic_cast<PoseCameraBehavior&>(*noPosition);
  expectNear(a.Position, {0, 0, 0});
  EXPECT_NEAR(yawOf(a.Rotation), 90, 1e-3);

  auto noRotation = CoursewareBehavior::Create(81, json{{"id", "p2"}, {"position", "1,2,3"}});
  EXPECT_TRUE(log.containsPart("p2: no \"rotation\""));
  auto& b = dynamic_cast<PoseCameraBehavior&>(*noRotation);
  expectNear(b.Position, {1, 2, 3});
  EXPECT_TRUE(engine::approximately(b.Rotation, kIdentity));
}

// ---- collection ----

struct Shot {
  int start;
  int end;
  int priority;
};

// One row of the table: the shots are added in document order, one collection is made, and the
// indexes that come out are compared.
struct CollectCase {
  const char* name;
  std::vector<Shot> shots;   // document order
  RefreshState refresh;
  int frame;
  // A list and not a single index, so that collecting two cameras at once fails. Empty means that
  // no camera is collected.
  std::vector<int> active;   // document indexes
};

// Playing considers the shots whose range holds the frame; the highest priority wins, and on a tie
// the later one in the document. Scrubbing does the same but falls back to the shot that started
// last when none is in range, so the picture does not go back to no shot. The init and
// override-shoot refreshes collect no camera at all.
TEST_F(CameraBehaviorTest, AtMostOneCameraBehaviourIsCollectedByPriorityRangeAndRefreshKind) {
  // Two rows to trace, both scrubbed to frame 15. With 0-10 at priority 30 and 12-14 at priority
  // 10 both have ended, and the later start wins over the higher number. With 0-40 at priority 30
  // the first is still running, so it replaces the ended 12-14.
  const std::vector<CollectCase> cases = {
      {"higher priority later", {{0, 20, 10}, {0, 20, 20}}, Play, 10, {1}},
      {"higher priority earlier", {{0, 20, 20}, {0, 20, 10}}, Play, 10, {0}},
      {"equal priorities: the later one", {{0, 20, 10}, {0, 20, 10}}, Play, 10, {1}},
      {"init collects none", {{0, 20, 10}}, Init, 10, {}},
      {"override shoot collects none", {{0, 20, 10}}, OverrideShoot, 10, {}},
      {"scrubbing past the end keeps the last started", {{0, 10, 10}, {12, 14, 10}}, Drag, 30, {1}},
      {"playing past the end collects none", {{0, 10, 10}, {12, 14, 10}}, Play, 30, {}},
      {"scrubbing before the start never collects", {{20, 30, 10}}, Drag, 5, {}},
      {"scrubbing into a started one", {{0, 10, 10}, {20, 30, 10}}, Drag, 25, {1}},
      {"an ended higher priority does not take over", {{0, 10, 30}, {12, 14, 10}}, Drag, 15, {1}},
      {"an in-range higher priority replaces an ended one", {{0, 40, 30}, {12, 14, 10}}, Drag, 15, {0}},
      {"not yet started, even with a higher priority", {{0, 10, 10}, {20, 30, 50}}, Drag, 15, {0}},
      {"three in range: the highest", {{0, 20, 20}, {0, 20, 40}, {0, 20, 30}}, Play, 5, {1}},
  };
  for (const CollectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player for each row, so that indexes start at 0 and no shot of the row before is still
    // active.
    Player player;
    for (const Shot& s : c.shots)
      player.Add(std::make_unique<FixedCameraBehavior>(s.start, s.end, std::string("cam"), s.priority));
    EXPECT_EQ(player.Indexes(player.CollectActive(c.refresh, c.frame)), c.active);
  }
}

// ---- around the first refresh ----

class CameraDocumentTest : public CameraBehaviorTest {
 protected:
  // A main camera, two simple cameras and a pose shot on each.
  static std::string document() {
    // Two shots on a timeline of 60 frames: "first" on s1 from 0 to 20 and "last" on s2 from 30 to
    // 50. That leaves a gap around frame 25 and a tail after frame 50, and the tests below stand
    // in both. The positions differ, so the main camera's place tells which shot it took.
    const json doc = {
        {"totalFrame", 60},
        {"elements",
         {{{"type", 1}, {"id", "main"}}, {{"type", 51}, {"id", "s1"}}, {{"type", 51}, {"id", "s2"}}}},
        {"behaviors",
         {{{"type", 81}, {"id", "first"}, {"frame", 0}, {"endFrame", 20}, {"elementId", "s1"},
           {"position", "1,2,3"}, {"rotation", "0,0,0,1"}},
          {{"type", 81}, {"id", "last"}, {"frame", 30}, {"endFrame", 50}, {"elementId", "s2"},
           {"position", "4,5,6"}, {"rotation", "0,0.7071068,0,0.7071068"}}}},
        {"npcBehaviors", json::array()},
    };
    return doc.dump();
  }
  MainCameraElement* mainCamera(CoursewareDriver& driver) {
    return driver.timeline().FindFirstElement<MainCameraElement>();
  }
  // The cast gives null for an element that is not a virtual camera. The tests dereference the
  // result directly, so the id has to be one of the two cameras in the document.
  VirtualCameraElement* camera(CoursewareDriver& driver, const char* id) {
    return dynamic_cast<VirtualCameraElement*>(driver.timeline().FindElementById(id));
  }
  // Reads the main camera's own object and not a virtual camera. It shows where the picture is
  // taken from, which the virtual cameras change just through the brain or the first pose.
  glm::vec3 mainAt(CoursewareDriver& driver) { return mainCamera(driver)->GetSceneObject()->transform().position(); }
};

TEST_F(CameraDocumentTest, TheBrainIsOffAfterLoadingAndOnWithTheFirstShotsPoseAfterTheFirstRefresh) {
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Build(document())) << driver.error;
  // Loading is done step by step here instead of through driver.Load, because the state between
  // the end of loading and the first refresh is what this test looks at.
  driver.timeline().LoadElements(0);
  frames(2);
  MainCameraElement* main = mainCamera(driver);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->GetState(), ElementState::Loaded);
  ASSERT_EQ(camera(driver, "s2")->GetState(), ElementState::Loaded);
  EXPECT_FALSE(main->GetBrain()->enabled());
  frames(2);
  expectNear(mainAt(driver), {0, 0, 0}, "the created pose until the first refresh");

  // No frame runs between this refresh and the checks, so the main camera must have been posed
  // directly. It cannot come from the brain: no virtual camera is solo yet, which is also why the
  // camera does not count as driven although the brain is on.
  driver.timeline().RefreshInit();
  EXPECT_TRUE(main->GetBrain()->enabled());
  expectNear(mainAt(driver), {1, 2, 3}, "posed from the first camera behaviour");
  EXPECT_TRUE(driver.timeline().GetActiveBehaviors().empty()) << "the init refresh collects no camera";
  EXPECT_FALSE(main->IsVirtualCameraDriven());

  // The first scrub shows the shot of the frame.
  driver.timeline().SetCurrentFrame(10);
  // Now a shot is collected and its camera becomes solo. The expected position is the same as
  // before, so the solo check is what shows that the virtual camera has taken over from the first
  // pose.
  driver.timeline().RefreshDrag();
  EXPECT_TRUE(isSolo(*camera(driver, "s1")));
  EXPECT_TRUE(main->IsVirtualCameraDriven());
  frames(1);
  expectNear(mainAt(driver), {1, 2, 3});
}

TEST_F(CameraDocumentTest, StandingAtTheEndTheMainCameraTakesTheLastShotsPose) {
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Build(document())) << driver.error;
  // Loading at 1 puts the timeline on frame 60, ten frames after the end of "last". The first pose
  // is therefore taken from the shot that was shown last and not from the first one in the
  // document.
  ASSERT_TRUE(driver.Load(1));
  EXPECT_EQ(driver.timeline().GetCurrentFrame(), 60);
  expectNear(mainAt(driver), {4, 5, 6});
  EXPECT_NEAR(mainCamera(driver)->GetSceneObject()->transform().eulerAngles().y, 90, 1e-2);
}

TEST_F(CameraDocumentTest, ScrubbingPastTheLastShotKeepsItWhilePlayingOverAGapLeavesTheCameraPut) {
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Build(document())) << driver.error;
  ASSERT_TRUE(driver.Load(0));
  CoursewareTimeline& timeline = driver.timeline();

  // Frame 58 is past both ranges, 0-20 and 30-50. Scrubbing keeps the shot with the latest start,
  // so "last" remains active and poses s2.
  timeline.SetCurrentFrame(58);
  timeline.RefreshDrag();
  ASSERT_EQ(timeline.GetActiveBehaviors().size(), 1u);
  EXPECT_EQ(timeline.GetActiveBehaviors()[0]->GetId(), "last");
  EXPECT_TRUE(isSolo(*camera(driver, "s2")));
  frames(1);
  expectNear(mainAt(driver), {4, 5, 6});

  // Playing from frame 10 into the gap between the shots.
  timeline.SetCurrentFrame(10);
  timeline.RefreshPlay(Play);
  EXPECT_TRUE(isSolo(*camera(driver, "s1")));
  // Frame 25 lies in neither range, so playing ends the first shot and starts no other. Stopping a
  // shot does not clear the solo camera, and the brain goes on showing s1 at 1,2,3 until the next
  // shot takes over.
  timeline.SetCurrentFrame(25);
  timeline.RefreshPlay(Play);
  EXPECT_TRUE(timeline.GetActiveBehaviors().empty());
  EXPECT_TRUE(isSolo(*camera(driver, "s1"))) << "the camera stays where the last shot left it";
  frames(1);
  expectNear(mainAt(driver), {1, 2, 3});

  // Unloading everything clears the solo camera.
  ASSERT_TRUE(driver.Unload());
  EXPECT_EQ(engine::VirtualCamera::solo(), nullptr);
}

// ---- fixed ----

TEST_F(CameraBehaviorTest, FixedShowsItsCameraAndStoppingLeavesItSolo) {
  auto cam = loaded<SimpleCameraElement>("s1");
  // Away from the origin and turned, so that a shot which wrote a pose of its own would be
  // noticed.
  cam->SetPose({7, 0, 0}, yaw(30));
  FixedCameraBehavior fixed(0, 10, cam.get());
  fixed.Refresh(Play, 3);
  EXPECT_TRUE(isSolo(*cam));
  EXPECT_EQ(fixed.GetState(), BehaviorState::Play);
  expectNear(at(*cam), {7, 0, 0}, "left where it stands");
  // A fixed shot has no pose among its arguments; what it reports is read from its camera. That
  // makes it usable as a first pose too, as long as the camera is bound.
  expectNear(fixed.GetPosition(), {7, 0, 0});
  EXPECT_TRUE(engine::approximately(fixed.GetRotation(), yaw(30)));
  fixed.Refresh(Drag, 3);
  EXPECT_EQ(fixed.GetState(), BehaviorState::Drag);
  // Stopping puts the behaviour to sleep but leaves its camera solo. Clearing it here would leave
  // the brain without a camera between two shots.
  fixed.Stop(11);
  EXPECT_EQ(fixed.GetState(), BehaviorState::Sleep);
  EXPECT_TRUE(isSolo(*cam));
}

// ---- pose ----

TEST_F(CameraBehaviorTest, PoseWithoutParentPlacesTheCameraInTheWorld) {
  auto cam = loaded<SimpleCameraElement>("s1");
  PoseCameraBehavior pose(0, 10, cam.get(), {1, 2, 3}, yaw(90));
  // The pose is written inside Refresh, without waiting for a frame or for the brain: the checks
  // that follow run no frame.
  pose.Refresh(Drag, 0);
  EXPECT_TRUE(isSolo(*cam));
  EXPECT_EQ(pose.GetState(), BehaviorState::Drag);
  expectNear(at(*cam), {1, 2, 3});
  EXPECT_TRUE(engine::approximately(turn(*cam), yaw(90)));
  EXPECT_EQ(cam->GetTransform()->parent(), nullptr);
  pose.Refresh(Play, 5);
  EXPECT_EQ(pose.GetState(), BehaviorState::Play);
}

TEST_F(CameraBehaviorTest, PoseWithAParentKeepsTheCameraOnItAfterTheShotAndALaterWorldPose) {
  auto cam = loaded<SimpleCameraElement>("s1");
  auto car = loaded<cwtest::SceneObjectElement>("car");
  engine::Transform& carTransform = car->GetSceneObject()->transform();
  // The car is moved and turned before the ride, so that local and world values differ and a
  // mix-up of the two shows.
  carTransform.setPosition({10, 0, 0});
  carTransform.setRotation(yaw(90));

  PoseCameraBehavior ride(0, 10, cam.get(), {0, 2, -5}, yaw(45), nullptr);
  // The constructor is given no parent here, so the id is filled in by hand before SetElements
  // binds the car as Parent.
  ride.ParentId = "car";
  ride.SetElements({car.get()});
  EXPECT_EQ(ride.Parent, car.get());
  ride.Refresh(Play, 0);
  EXPECT_EQ(cam->GetTransform()->parent(), &carTransform);
  expectNear(cam->GetTransform()->localPosition(), {0, 2, -5});
  EXPECT_TRUE(engine::approximately(turn(*cam), yaw(45))) << "the rotation is a world rotation";
  // A yaw of 90 degrees turns +Z into +X, so the offset 0,2,-5 becomes -5,2,0 in the world, and
  // with the car at 10 the camera stands at 5,2,0. The rotation is not combined this way: taken as
  // local, 45 degrees would come out as 135.
  expectNear(at(*cam), {5, 2, 0}, "the local offset turned with the car");

  ride.Stop(11);
  // No behaviour is refreshed after this move. The camera goes from 5 to 15 just because it is
  // still a child of the car.
  carTransform.setPosition({20, 0, 0});
  EXPECT_EQ(cam->GetTransform()->parent(), &carTransform) << "still riding after the shot";
  expectNear(at(*cam), {15, 2, 0});

  // A shot without a parent sets a world position but does not detach the camera. It stands at 0
  // while the car is at 20, an offset of -20, so when the car goes on to 30 the camera is carried
  // along to 10.
  PoseCameraBehavior still(12, 20, cam.get(), {0, 0, 0}, kIdentity);
  still.Refresh(Play, 12);
  EXPECT_EQ(cam->GetTransform()->parent(), &carTransform) << "a world pose does not undo the parenting";
  expectNear(at(*cam), {0, 0, 0});
  carTransform.setPosition({30, 0, 0});
  expectNear(at(*cam), {10, 0, 0});
}

TEST_F(CameraBehaviorTest, PoseWithAParentIdNamingNoObjectElementPosesInTheWorld) {
  auto cam = loaded<SimpleCameraElement>("s1");
  auto other = loaded<SimpleCameraElement>("s2");
  // The two ways a parent id can miss: it finds no element, or it finds one that has no object to
  // ride on, here another camera. Both leave Parent null, log the id, and the pose is taken as a
  // world pose.
  for (CoursewareElement* bound : std::vector<CoursewareElement*>{nullptr, other.get()}) {
    PoseCameraBehavior pose(0, 10, std::string("s1"), {1, 1, 1}, kIdentity, "missing");
    pose.SetElement(cam.get());
    // Cleared just before binding, so that the message must come from this SetElements and not
    // from the pass before.
    log.clear();
    pose.SetElements({bound});
    EXPECT_EQ(pose.Parent, nullptr);
    EXPECT_TRUE(log.containsPart("names no object element"));
    pose.Refresh(Play, 0);
    EXPECT_EQ(cam->GetTransform()->parent(), nullptr);
    expectNear(at(*cam), {1, 1, 1});
  }
}

// ---- path ----

class PathCameraTest : public CameraBehaviorTest {
 protected:
  // The base has to be set up first, since loading the camera creates its object in the engine.
  void SetUp() override {
    CameraBehaviorTest::SetUp();
    cam = loaded<SimpleCameraElement>("s1");
  }
  // gtest destroys the fixture's members after TearDown has run. Without the reset the camera
  // element would outlive the engine its object belongs to.
  void TearDown() override {
    cam.reset();   // before the engine goes
    CameraBehaviorTest::TearDown();
  }
  // From x = 0 facing +Z to x = 10 turned 90 degrees right.
  std::unique_ptr<PathCameraBehavior> path(int start, int end) {
    return std::make_unique<PathCameraBehavior>(start, end, cam.get(), std::vector<glm::vec3>{{0, 0, 0}, {10, 0, 0}},
                                                std::vector<glm::quat>{kIdentity, yaw(90)});
  }
  float x() const { return at(*cam).x; }
  float heading() const { return yawOf(turn(*cam)); }
  std::unique_ptr<SimpleCameraElement> cam;
};

TEST_F(PathCameraTest, PlayedFromAFrameInsideItPosesThereAndGlidesToTheEndPoseByTheRangesEnd) {
  // Frame 10 of 0-50 is a fifth of the way, so x starts at 2. The 40 frames left are 4 s, and both
  // tweens get that time, which makes 2 units per second.
  auto shot = path(0, 50);
  shot->Refresh(Play, 10);   // t = 0.2: 4 s left
  EXPECT_TRUE(isSolo(*cam));
  EXPECT_EQ(shot->GetState(), BehaviorState::Play);
  EXPECT_NEAR(x(), 2, 1e-3);
  // A fifth of the way between half angles of 0 and 45 degrees blends to w 0.9414 and y 0.1414.
  // Their half angle is 8.54 degrees, so the turn is 17.09 and not the 18 of a uniform turn.
  EXPECT_NEAR(heading(), 17.09, 0.05) << "a normalised linear blend, a little behind a uniform turn";
  ASSERT_NE(shot->MoveTween, nullptr);
  ASSERT_NE(shot->RotateTween, nullptr);

  // Half of the 4 s has passed: x is halfway from 2 to 10. One frame moves it by 0.067, so the
  // tolerance of 0.1 allows for one frame more or less.
  seconds(2);
  EXPECT_NEAR(x(), 6, 0.1);
  EXPECT_NEAR(heading(), 54, 1.5);

  // Playing on does not restart the glide.
  shot->Refresh(Play, 40);
  // Posing again for frame 40 would have put x at 8. It stays at 6, so the running glide is the
  // one in charge and not the frame passed in.
  EXPECT_NEAR(x(), 6, 0.1);
  seconds(2.1);
  EXPECT_NEAR(x(), 10, 1e-3);
  EXPECT_NEAR(heading(), 90, 0.01);

  // At or past its end it stands at the end pose.
  cam->SetPose({0, 0, 0}, kIdentity);
  // The camera was put back to the origin first, so x can reach 10 just by this refresh placing
  // it. There was no Stop in between: the end pose is set even for a shot that is already playing.
  shot->Refresh(Play, 50);
  EXPECT_NEAR(x(), 10, 1e-3);
  EXPECT_EQ(shot->GetState(), BehaviorState::Play);
  expectNear(shot->GetPosition(), {10, 0, 0});
  EXPECT_TRUE(engine::approximately(shot->GetRotation(), yaw(90)));
}

TEST_F(PathCameraTest, ScrubbingShowsThePoseOfTheFrameAndStopsAGlideThatWouldPullItAway) {
  auto shot = path(0, 50);
  shot->Refresh(Play, 0);
  seconds(1);
  // Frame 25 is halfway, x 5, while the glide is near 2 after its first second. Were the glide not
  // stopped, it would overwrite the scrubbed pose in the next frame, which is what the two seconds
  // below wait for.
  shot->Refresh(Drag, 25);
  EXPECT_EQ(shot->GetState(), BehaviorState::Drag);
  EXPECT_NEAR(x(), 5, 1e-3);
  // At the middle the normalised blend and a uniform turn agree, so 45 degrees is exact here.
  EXPECT_NEAR(heading(), 45, 0.5);
  seconds(2);
  EXPECT_NEAR(x(), 5, 1e-3) << "the scrubbed pose stays";
}

TEST_F(PathCameraTest, AnEmptyRangeScrubsToTheFirstPoseAndPlaysStraightToTheSecond) {
  // Start and end are equal, so the progress would be 0 divided by 0. Scrubbing takes it as the
  // start, and playing has 0 s left for the glide.
  auto shot = path(20, 20);
  shot->Refresh(Drag, 20);
  EXPECT_NEAR(x(), 0, 1e-3);
  // Puts the behaviour to sleep, so that the play that follows is a start and not a continuation
  // of the scrub.
  shot->Stop(21);
  shot->Refresh(Play, 20);
  EXPECT_NEAR(x(), 0, 1e-3) << "posed at the first pose first";
  // The end pose is not set by the refresh itself. The glide without duration has to be run by the
  // tween layer, and two frames are enough for that.
  frames(2);
  EXPECT_NEAR(x(), 10, 1e-3);
  EXPECT_NEAR(heading(), 90, 0.01);
}

TEST_F(PathCameraTest, PauseHoldsTheGlideResumeGoesOnAndAPlayAfterPauseStartsAfresh) {
  auto shot = path(0, 50);
  shot->Refresh(Play, 0);
  seconds(1);
  shot->Pause();
  EXPECT_EQ(shot->GetState(), BehaviorState::Sleep);
  const float held = x();
  seconds(1);
  // Compared exactly: a single tween step during the pause would change x by about 0.07.
  EXPECT_EQ(x(), held);
  shot->Resume();
  seconds(1);
  // One second before the pause and one after it at 2 units per second make 4. The second spent
  // paused does not count.
  EXPECT_NEAR(x(), 4, 0.1);

  // Paused again, then played at frame 40: re-posed, with a new glide for the 1 s left.
  shot->Pause();
  shot->Refresh(Play, 40);
  // The held glide stood near 4. Frame 40 puts the camera at 8, and the new glide covers the last
  // 2 units in the 1 s that is left. If the old one came back, it would pull the camera away from
  // there.
  EXPECT_NEAR(x(), 8, 1e-3);
  EXPECT_EQ(shot->GetState(), BehaviorState::Play);
  seconds(1.1);
  EXPECT_NEAR(x(), 10, 1e-3);
}

TEST_F(PathCameraTest, AGlideStoppedWhilePausedIsNotBroughtBackByAResume) {
  Player player;
  // The player owns the shot from here on; the reference stays usable because the player lives
  // until the end of the test.
  auto& shot = player.Add(path(0, 50));
  shot.Refresh(Play, 0);
  seconds(1);
  player.Pause();
  const float held = x();
  // Stopping drops the tween although it is just paused. That is why the resume below finds
  // nothing to continue and x stays near 2.
  shot.Stop(60);   // the shot is over while the player is paused
  EXPECT_EQ(shot.MoveTween, nullptr);
  player.Resume();   // reaches every pausable behaviour, stopped or not
  seconds(2);
  EXPECT_EQ(x(), held);
}

// ---- track ----

class TrackCameraTest : public CameraBehaviorTest {
 protected:
  void SetUp() override {
    CameraBehaviorTest::SetUp();
    auto& object = eng().createObject("Rail");
    auto& rail = object.addComponent<engine::DollyPath>();
    // The path position runs from 0 to 1 over 20 units in 10 s. The tests below therefore expect
    // 0.1 of progress, or 2 units, per second, and x is 20 times the progress.
    rail.setWaypoints({{0, 0, 0}, {20, 0, 0}});
    rail.setMaxPosition(1);
    rail.setDuration(10);
    cam = std::make_unique<TrackCameraElement>(json{{"type", 53}, {"id", "t1"}, {"pathName", "Rail"}});
    cam->Load(0, nullptr, nullptr);
  }
  void TearDown() override {
    cam.reset();   // before the engine goes
    CameraBehaviorTest::TearDown();
  }
  float progress() const { return cam->GetDolly()->pathPosition(); }
  std::unique_ptr<TrackCameraElement> cam;
};

TEST_F(TrackCameraTest, PlayingStartsTheDollyWhichRunsThePathInItsOwnTimeNotTheShots) {
  // The main camera is needed although the shot does not mention it: its brain updates the solo
  // camera in each frame, and that moves the track camera along with its dolly.
  auto main = loaded<MainCameraElement>("main");
  main->SetBrainEnabled(true);
  TrackCameraBehavior shot(0, 50, cam.get());   // a 5 s shot on a 10 s path
  shot.Refresh(Play, 0);
  EXPECT_TRUE(isSolo(*cam));
  EXPECT_EQ(shot.GetState(), BehaviorState::Play);
  EXPECT_TRUE(cam->IsDollyRunning());
  // Fitted to the shot, the dolly would be at the end after 5 s. On the path's own 10 s it is
  // halfway, although the shot is over.
  seconds(5);
  EXPECT_NEAR(progress(), 0.5f, 0.02f);
  // Frame 50 is the end of the shot and would mean progress 1 if the dolly were set from it. It
  // stays at 0.5 because the shot is already playing.
  shot.Refresh(Play, 50);   // already playing: the dolly is not re-set
  EXPECT_NEAR(progress(), 0.5f, 0.02f);
  // 10.2 s in all, a little over the path's 10 s. The progress stops at exactly 1 and does not run
  // past the end.
  seconds(5.2);
  EXPECT_FLOAT_EQ(progress(), 1.0f);
  expectNear(at(*cam), {20, 0, 0}, "placed by the brain each frame");
  expectNear(main->GetSceneObject()->transform().position(), {20, 0, 0});
  expectNear(shot.GetPosition(), {20, 0, 0});
  EXPECT_TRUE(engine::approximately(shot.GetRotation(), turn(*cam)));
}

TEST_F(TrackCameraTest, PlayingFromInsideTheShotStartsFromThatFramesProgress) {
  TrackCameraBehavior shot(0, 50, cam.get());
  shot.Refresh(Play, 25);
  // The start is the shot's share and not the time that has passed: frame 25 of 50 gives 0.5,
  // while 2.5 s at the dolly's speed would give 0.25.
  EXPECT_FLOAT_EQ(progress(), 0.5f);
  expectNear(at(*cam), {10, 0, 0}, "there in the same frame");
}

TEST_F(TrackCameraTest, ScrubbingStopsTheDollyAtTheFramesProgress) {
  TrackCameraBehavior shot(10, 30, cam.get());
  shot.Refresh(Play, 10);
  seconds(1);
  shot.Refresh(Drag, 15);
  EXPECT_EQ(shot.GetState(), BehaviorState::Drag);
  EXPECT_FALSE(cam->IsDollyRunning());
  // Frame 15 in the range 10-30 is 5 of 20 frames, a quarter of the path, so x is 5. The second
  // that follows shows that no timer carries it further.
  EXPECT_FLOAT_EQ(progress(), 0.25f);
  expectNear(at(*cam), {5, 0, 0});
  seconds(1);
  EXPECT_FLOAT_EQ(progress(), 0.25f);
}

TEST_F(TrackCameraTest, StoppingBeforeTheShotGoesToThePathsStartAfterItToItsEndInsideItStays) {
  struct Case {
    const char* name;
    int stopFrame;
    float expected;
  };
  // The stop frame decides just on which side of the shot the dolly ends up. Frame 20 lies inside
  // 10-30 and would itself mean 0.5, but the expected value is 0.4: the dolly stays where the
  // scrub to frame 18 left it, (18 - 10) / 20.
  const std::vector<Case> cases = {{"before", 5, 0.0f}, {"after", 31, 1.0f}, {"inside", 20, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackCameraBehavior shot(10, 30, cam.get());
    shot.Refresh(Drag, 18);   // progress 0.4
    shot.Stop(c.stopFrame);
    EXPECT_EQ(shot.GetState(), BehaviorState::Sleep);
    EXPECT_FALSE(cam->IsDollyRunning());
    EXPECT_FLOAT_EQ(progress(), c.expected);
    expectNear(at(*cam), {20 * c.expected, 0, 0});
  }
}

TEST_F(TrackCameraTest, PauseHoldsTheDollyAndThePlayAfterItReSetsItFromTheFrame) {
  Player player;
  // 100 frames are 10 s, the duration of the path, so here the shot's share and the dolly's
  // progress run at the same pace.
  auto& shot = player.Add(std::make_unique<TrackCameraBehavior>(0, 100, cam.get()));
  shot.Refresh(Play, 0);
  seconds(2);
  player.Pause();
  EXPECT_EQ(shot.GetState(), BehaviorState::Sleep);
  const float held = progress();
  seconds(1);
  EXPECT_EQ(progress(), held);
  player.Resume();
  seconds(1);
  EXPECT_GT(progress(), held);

  player.Pause();
  shot.Refresh(Play, 50);
  // The dolly was near 0.3 when paused. Playing at frame 50 sets it to 0.5, and the second after
  // the resume adds 0.1 to that and not to the held value.
  EXPECT_FLOAT_EQ(progress(), 0.5f);
  EXPECT_TRUE(cam->IsDollyRunning()) << "the timer stays registered";
  player.Resume();
  seconds(1);
  EXPECT_NEAR(progress(), 0.6f, 0.02f);
}

// ---- follow ----

TEST_F(CameraBehaviorTest, FollowRigsItsCameraOnTheBoundCharacterAndShowsIt) {
  auto cam = loaded<FollowCameraElement>("f1");
  auto dog = std::make_unique<AnimalElement>(std::string("dog"));
  dog->SetSceneObject(&eng().createObject("Dog"));
  // The height of the bounds, 1, sizes the rig: the camera stands one height up and two heights
  // along +Z from its target.
  dog->SetBounds(engine::Bounds({0, 0.5f, 0}, {1, 1, 1}));
  dog->GetSceneObject()->transform().setPosition({3, 0, 0});

  FollowCameraBehavior follow(0, 10, std::string("f1"), std::string("dog"));
  follow.SetElement(cam.get());
  // Binding is what builds the rig: the checks right after it run before any refresh. The camera
  // and the character must both be bound for it.
  follow.SetElements({dog.get()});
  EXPECT_EQ(follow.Follow, dog.get());
  ASSERT_NE(cam->GetVirtualCamera()->bodyAs<engine::Transposer>(), nullptr) << "rigged right at binding";
  EXPECT_EQ(cam->GetVirtualCamera()->follow(), &dog->GetSceneObject()->transform());

  follow.Refresh(Play, 2);
  EXPECT_TRUE(isSolo(*cam));
  EXPECT_EQ(follow.GetState(), BehaviorState::Play);
  // The main camera is loaded after the shot was shown. The solo camera is remembered apart from
  // it, so the brain finds it once it is switched on.
  auto main = loaded<MainCameraElement>("main");
  main->SetBrainEnabled(true);
  frames(1);
  // The dog at 3,0,0 plus the offset 0,1,2. One frame is enough to get there.
  expectNear(at(*cam), {3, 1, 2});
  expectNear(main->GetSceneObject()->transform().position(), {3, 1, 2});
  expectNear(follow.GetPosition(), {3, 1, 2});
  follow.Stop(11);
  EXPECT_EQ(follow.GetState(), BehaviorState::Sleep);
  EXPECT_TRUE(isSolo(*cam));
}

TEST_F(CameraBehaviorTest, FollowOfSomethingThatIsNoCharacterLeavesTheCameraBare) {
  auto cam = loaded<FollowCameraElement>("f1");
  auto prop = loaded<cwtest::SceneObjectElement>("cup");
  // No element at all, and one with an object that is no character. Both leave the camera without
  // a body, so it stays where it stands, yet the shot still shows it.
  for (CoursewareElement* bound : std::vector<CoursewareElement*>{nullptr, prop.get()}) {
    FollowCameraBehavior follow(0, 10, cam.get(), nullptr);
    log.clear();
    follow.SetElements({bound});
    EXPECT_EQ(follow.Follow, nullptr);
    EXPECT_TRUE(log.containsPart("names no character"));
    EXPECT_EQ(cam->GetVirtualCamera()->body(), nullptr);
    follow.Refresh(Play, 0);
    EXPECT_TRUE(isSolo(*cam)) << "the camera is still shown";
  }
}

// ---- bindings a document gets wrong ----

TEST_F(CameraBehaviorTest, ABehaviourBoundToNoElementOrTheWrongClassMovesNoCamera) {
  auto simple = loaded<SimpleCameraElement>("s1");
  auto follow = loaded<FollowCameraElement>("f1");
  auto prop = loaded<cwtest::SceneObjectElement>("p1");
  // Away from the origin, where the two cameras stand. The poses used below differ from both
  // places, so any write to one of the three objects is seen.
  prop->GetSceneObject()->transform().setPosition({9, 9, 9});
  const std::vector<glm::vec3> positions = {{1, 0, 0}, {2, 0, 0}};
  const std::vector<glm::quat> rotations = {kIdentity, kIdentity};

  struct Case {
    const char* name;
    std::unique_ptr<CameraBehavior> behavior;
    CoursewareElement* element;
  };
  std::vector<Case> cases;
  // The cases hold a unique_ptr and cannot be copied, so they are moved in one by one instead of
  // being listed in braces.
  auto add = [&](const char* name, std::unique_ptr<CameraBehavior> b, CoursewareElement* e) {
    cases.push_back({name, std::move(b), e});
  };
  add("fixed on a prop", std::make_unique<FixedCameraBehavior>(0, 10, std::string("x")), prop.get());
  add("fixed on nothing", std::make_unique<FixedCameraBehavior>(0, 10, std::string("x")), nullptr);
  add("pose on a prop", std::make_unique<PoseCameraBehavior>(0, 10, std::string("x"), glm::vec3(1), kIdentity),
      prop.get());
  add("path on a follow camera",
      std::make_unique<PathCameraBehavior>(0, 10, std::string("x"), positions, rotations), follow.get());
  add("path on nothing", std::make_unique<PathCameraBehavior>(0, 10, std::string("x"), positions, rotations),
      nullptr);
  add("track on a simple camera", std::make_unique<TrackCameraBehavior>(0, 10, std::string("x")), simple.get());
  add("track on nothing", std::make_unique<TrackCameraBehavior>(0, 10, std::string("x")), nullptr);
  add("follow on a simple camera",
      std::make_unique<FollowCameraBehavior>(0, 10, std::string("x"), std::string("p1")), simple.get());

  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    c.behavior->SetElement(c.element);
    EXPECT_TRUE(log.containsPart("moves no camera"));
    // The behaviour keeps the element it was given and just does without a camera. GetElement
    // therefore must not be taken as proof of a usable camera.
    EXPECT_EQ(c.behavior->GetElement(), c.element) << "bound as given";
    // The states still follow the refreshes, so the timeline can go on treating the behaviour like
    // any other although it shows nothing.
    for (RefreshState refresh : {Drag, Play}) {
      c.behavior->Refresh(refresh, 5);
      EXPECT_EQ(c.behavior->GetState(), refresh == Play ? BehaviorState::Play : BehaviorState::Drag);
    }
    // Not every camera behaviour can be paused; for the others the cast gives null. Those that can
    // must get through both calls without a tween or dolly to act on.
    if (auto* pausable = dynamic_cast<IPausableBehavior*>(c.behavior.get())) {
      pausable->Pause();
      pausable->Resume();
    }
    c.behavior->Stop(11);
    EXPECT_EQ(c.behavior->GetState(), BehaviorState::Sleep);
    EXPECT_EQ(engine::VirtualCamera::solo(), nullptr);
    expectNear(at(*simple), {0, 0, 0});
    expectNear(at(*follow), {0, 0, 0});
    expectNear(prop->GetSceneObject()->transform().position(), {9, 9, 9});
    (void)c.behavior->GetPosition();
    (void)c.behavior->GetRotation();
  }
}

}  // namespace
