// The player's vehicle: roams with progress, trigger and completion in
// their order, callbacks that start the next roam, stopping and pausing,
// the camera glides and their durations, damage, the broken model and the
// shot. The vehicle comes from its template fixture (tests/fixtures/vehicle)
// packed like the content the mission loads; the roads are built here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/TemplateInstance.h"
#include "framework/timers/Timer.h"
#include "framework/utils/UtilsText.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"
#include "support/PackageBuilder.h"
#include "world/path/QzPathVo.h"
#include "world/vehicle/Vehicle.h"
#include "world/vehicle/VehicleComponents.h"

namespace {

// The path is built from this source file's own location, so the tests don't depend on the working
// directory as long as the compiler gives an absolute path. A file that can't be opened gives an
// empty string here and no error, so a misnamed fixture shows up later, in the set-up that uses
// the text.
std::string fixtureText(const std::string& name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../fixtures/vehicle" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A straight road along +z, one vertex every `spacing` units; key points carry two spawn places.
std::shared_ptr<QzPath::QzPathVo> straightRoad(int vertices, float spacing, std::set<int> keys) {
  // Needs at least two vertices, since the time of each point divides by vertices - 1. With 7
  // vertices spaced 10 apart the road is 60 long, and vertex 3 lies at z = 30 with time 0.5.
  auto road = std::make_shared<QzPath::QzPathVo>();
  road->length = spacing * static_cast<float>(vertices - 1);
  for (int i = 0; i < vertices; ++i) {
    QzPath::WayPoint p;
    p.position = {0.0f, 0.0f, spacing * static_cast<float>(i)};
    p.time = static_cast<float>(i) / static_cast<float>(vertices - 1);
    p.cumulativeLengthAtEachVertex = p.position.z;
    p.isKeyPoint = keys.contains(i);
    if (p.isKeyPoint) {
      // The two places are set off from the key point by 2 and 4 along the road, so each key point
      // has its own pair. The one at z = 30 gives (3, 0, 32) and (-3, 0, 34), which tells a test
      // whose places the vehicle handed out.
      p.spawnPositions = {{3.0f, 0.0f, p.position.z + 2.0f}, {-3.0f, 0.0f, p.position.z + 4.0f}};
      p.spawnEulerAngles = {{0.0f, 180.0f, 0.0f}, {0.0f, 90.0f, 0.0f}};
    }
    road->points.push_back(p);
  }
  return road;
}

// Compares by distance, not per component, and a distance equal to the tolerance already counts as
// different. Poses reached by driving or gliding are compared with the looser 1e-3.
bool samePoint(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) { return glm::distance(a, b) < tolerance; }

/// Callback order of roams, one line per call, with the frame it came in.
struct Journal {
  struct Entry {
    std::string what;
    int frame;
    float value;
  };
  std::vector<Entry> entries;

  // The frame is read at the moment of the call, which lets inFrame() tell calls of the same frame
  // from calls one frame apart.
  void add(std::string what, float value = 0.0f) { entries.push_back({std::move(what), engine::Time::frameCount(), value}); }
  // The returned callback holds a pointer to this journal. The journal must therefore stay where
  // it is and outlive every callback that can still be called.
  std::function<void()> note(std::string what) {
    return [this, what] { add(what); };
  }
  std::function<void(float)> progress(std::string what) {
    return [this, what](float f) { add(what, f); };
  }
  int count(const std::string& what) const {
    // Names are matched whole, so "complete" does not count "complete 1" or "complete 2".
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.what == what; }));
  }
  bool has(const std::string& what) const { return count(what) > 0; }
  // Points into the entries and is null if the name was not called. A later add() can move the
  // entries, so read the result before anything more is recorded.
  const Entry* first(const std::string& what) const {
    for (const auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }
  std::vector<float> values(const std::string& what) const {
    std::vector<float> out;
    for (const auto& e : entries)
      if (e.what == what) out.push_back(e.value);
    return out;
  }
  /// Names of the calls in one frame, in order.
  std::vector<std::string> inFrame(int frame) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (e.frame == frame) out.push_back(e.what);
    return out;
  }
};

class VehicleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The template names its components by type text, such as "Vehicle", so the types are
    // registered before the template is instantiated.
    VehicleComponents::Register();
    PackageBuilder builder;
    builder.add("Vehicle", "template", "Vehicle.template.json", fixtureText("Vehicle.template.json"))
        .add("VehicleDrive", "controller", "VehicleDrive.controller.json", fixtureText("VehicleDrive.controller.json"));
    const std::string bytes = builder.build();
    // The package is opened from bytes in memory, so the fixture texts take the route of packed
    // content without a package file being written.
    auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(opened.ok()) << opened.error;
    package = opened.package;
    vehicleObject = TemplateInstance::Instantiate(*package, "Vehicle");
    // A failed ASSERT here ends the set-up, and the test body is then not run, so the tests can
    // use these pointers without checking them again.
    ASSERT_NE(vehicleObject, nullptr);
    vehicle = vehicleObject->getComponent<Vehicle>();
    ASSERT_NE(vehicle, nullptr);

    cameraObject = &eng().createObject("Main Camera");
    cameraObject->addComponent<engine::Camera>();
    avatarObject = &eng().createObject("Avatar");
    // The animator sits on a child and not on the avatar itself, so SetAvatar has to search below
    // the object it is given. The child must be attached before that call.
    engine::SceneObject& figure = eng().createObject("Figure");
    figure.transform().setParent(&avatarObject->transform());
    figure.addComponent<engine::Animator>();

    // Six segments of 10; key points at z = 30 and z = 50; 0.5 units a frame.
    vehicle->SetPath(straightRoad(7, 10.0f, {3, 5}), 15.0f);
    // From here on the vehicle has a road, a camera and a driver but has not run a frame. Values
    // filled in at the component's start, such as the models, need frames(1) first.
    vehicle->SetCamera(*cameraObject);
    vehicle->SetAvatar(*avatarObject);
  }

  engine::Transform& cameraT() { return cameraObject->transform(); }
  engine::Animator* figureAnimator() { return avatarObject->transform().child(0).sceneObject().getComponent<engine::Animator>(); }
  bool finished(const Journal& j, const std::string& what) {
    // The limit of 600 keeps a callback that does not come from hanging the test. The longest roam
    // needs far fewer steps: 30 units at 0.5 a frame are 60.
    return eng().runUntil([&] { return j.has(what); }, 600);
  }

  std::shared_ptr<engine::ContentPackage> package;
  // These pointers do not own their objects, which are created through the engine and the
  // template. They stay null until SetUp has filled them.
  engine::SceneObject* vehicleObject = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  engine::SceneObject* avatarObject = nullptr;
  Vehicle* vehicle = nullptr;
};

// ---- the template ----------------------------------------------------------

TEST_F(VehicleTest, TheTemplateGivesModelsWeaponPosesAndAStandingAnimator) {
  // The models and the weapon are looked up at the component's start, so one frame has to pass
  // before they can be read.
  frames(1);
  ASSERT_TRUE(vehicle->normalVehicle);
  EXPECT_EQ(vehicle->normalVehicle->name(), "Body");
  ASSERT_TRUE(vehicle->brokenVehicle);
  EXPECT_EQ(vehicle->brokenVehicle->name(), "Wreck");
  ASSERT_TRUE(vehicle->weapon);
  EXPECT_EQ(vehicle->weapon->name(), "Gun");
  ASSERT_TRUE(vehicle->vehicleAnimator);
  // The animator must be the one on the intact model, and the audio source checked below the one
  // on the vehicle's root object.
  EXPECT_EQ(vehicle->vehicleAnimator.get(), vehicle->normalVehicle->getComponent<engine::Animator>());
  EXPECT_EQ(vehicle->vehicleAnimator->speed(), 0.0f) << "the authored speed 1 must not drive a standing vehicle";
  EXPECT_EQ(vehicle->audioSource.get(), vehicleObject->getComponent<engine::AudioSource>());
  ASSERT_EQ(vehicle->TPPerspectives.size(), 3u);
  EXPECT_EQ(vehicle->TPPerspectives[1].localEulerAngles, glm::vec3(15, 315, 0));
  EXPECT_EQ(vehicle->initPerspective.duration, 2.0f);
  EXPECT_EQ(vehicle->bulletPrefab.name(), "VehicleBullet");
  // A trigger fires when the remaining distance falls below the threshold. No distance of 0 or
  // more is below this starting value, so a vehicle that was given no trigger does not fire one.
  EXPECT_EQ(vehicle->triggerDistance, -2147483648.0f);
  EXPECT_EQ(vehicle->state, Vehicle::State::Stop);
  EXPECT_TRUE(vehicle->tweeners.empty());
}

TEST_F(VehicleTest, SettingsOfTheWrongKindRefuseTheTemplate) {
  // Each entry has a single fault: a number for a model name, an object where a list belongs, two
  // coordinates for three, a negative duration, a text among angles, a number for a prefab name. A
  // refusal can thus be put down to that one setting.
  const char* bad[] = {
      R"({"type": "Vehicle", "normalVehicle": 3})",
      R"({"type": "Vehicle", "TPPerspectives": {"localPosition": [0, 0, 0]}})",
      R"({"type": "Vehicle", "TPPerspectives": [{"localPosition": [0, 1]}]})",
      R"({"type": "Vehicle", "initPerspective": {"duration": -1}})",
      R"({"type": "Vehicle", "initPerspective": {"start": {"localEulerAngles": [0, "a", 0]}}})",
      R"({"type": "Vehicle", "bulletPrefab": 5})",
  };
  for (const char* entry : bad) {
    nlohmann::json tree = {{"name", "Car"}, {"components", nlohmann::json::array({nlohmann::json::parse(entry)})}};
    EXPECT_EQ(TemplateInstance::Instantiate(tree), nullptr) << entry;
  }
  // The counter-check to the loop: the same tree without settings is accepted, so the refusals
  // above don't come from the tree around them.
  nlohmann::json bare = {{"name", "Car"}, {"components", nlohmann::json::array({nlohmann::json{{"type", "Vehicle"}}})}};
  EXPECT_NE(TemplateInstance::Instantiate(bare), nullptr) << "every key is optional";
}

// ---- set-up ----------------------------------------------------------------

TEST_F(VehicleTest, CameraAndDriverRideAsChildren) {
  EXPECT_EQ(cameraT().parent(), &vehicleObject->transform());
  // This is the view straight after SetCamera. It differs from the default view at (0, 3, -6), so
  // later tests can tell whether a call has changed the camera.
  EXPECT_TRUE(samePoint(cameraT().localPosition(), {0, 12, -24}));
  EXPECT_TRUE(samePoint(cameraT().localEulerAngles(), {30, 0, 0}));
  engine::Transform& driver = avatarObject->transform();
  EXPECT_EQ(driver.parent(), &vehicleObject->transform());
  EXPECT_EQ(driver.localScale(), glm::vec3(3.0f));
  EXPECT_TRUE(samePoint(driver.localPosition(), {0, 0.25f, -0.1f}));
  ASSERT_TRUE(vehicle->avatarAnimator) << "the first animator below the driver object";
  EXPECT_EQ(vehicle->avatarAnimator.get(), figureAnimator());
  EXPECT_TRUE(figureAnimator()->getTrigger("Sit"));
}

// ---- roams -----------------------------------------------------------------

TEST_F(VehicleTest, ARoamReportsProgressTriggerAndCompletionInOrder) {
  struct Case {
    const char* name;
    float trigger;
    std::vector<std::string> lastFrame;   // the calls of the frame that reaches the key point
  };
  // A step is 0.5, so with a threshold of 5 the trigger waits at 5.0 left and fires at 4.5, long
  // before the end. With 0.001 the first distance below it is 0, in the frame of arrival. There
  // the order is completion, last progress, trigger.
  const Case cases[] = {
      // Fewer than 5 left comes well before the end.
      {"trigger ahead", 5.0f, {"complete", "progress"}},
      // Never fewer than 0.001 left until the last step: the trigger follows the completion.
      {"trigger at the end", 0.001f, {"complete", "progress", "trigger"}},
  };
  EXPECT_TRUE(vehicle->spawnPositions().empty()) << "before any roam";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the vehicle back at the start for the second case, as the first one leaves it at z =
    // 30.
    vehicle->SetPositionOnPath(0.0f);
    Journal j;
    float remainingAtTrigger = -1.0f;
    // The first argument is the least distance to the target: key points nearer than 5 are passed
    // over. From z = 0 the key point at 30 is far enough, which makes the total distance 30.
    vehicle->RoamMove(5.0f, j.note("complete"), j.progress("progress"), c.trigger, [&] {
      j.add("trigger");
      // Read inside the callback because the value goes on falling and is 0 by the time the roam
      // is over.
      remainingAtTrigger = vehicle->remainingDistance;
    });
    EXPECT_FLOAT_EQ(vehicle->totalDistance, 30.0f);
    EXPECT_EQ(vehicle->vehicleAnimator->speed(), 1.0f);
    ASSERT_TRUE(finished(j, "complete"));
    // The extra frames give a second completion or a late report the chance to appear before the
    // counts are checked.
    frames(5);

    EXPECT_EQ(j.count("complete"), 1);
    EXPECT_EQ(j.count("trigger"), 1);
    EXPECT_LT(remainingAtTrigger, c.trigger);
    // One step of 0.5 plus a little for rounding. In the first case 4.5 + 0.51 reaches 5, while a
    // trigger one frame late, at 4.0, would fail.
    EXPECT_GE(remainingAtTrigger + 0.51f, c.trigger) << "the first frame below the threshold";
    std::vector<float> progress = j.values("progress");
    ASSERT_FALSE(progress.empty());
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Compared exactly: the last report must be 1 itself, not a value that has come close to it.
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(j.inFrame(j.first("complete")->frame), c.lastFrame);
    EXPECT_EQ(j.entries.back().frame, j.first("complete")->frame) << "nothing after the key point";

    EXPECT_TRUE(samePoint(vehicleObject->transform().position(), {0, 0, 30}, 1e-3f));
    EXPECT_EQ(vehicle->state, Vehicle::State::Stop);
    EXPECT_EQ(vehicle->vehicleAnimator->speed(), 0.0f);
    EXPECT_EQ(vehicle->spawnPositions(), (std::vector<glm::vec3>{{3, 0, 32}, {-3, 0, 34}}));
    EXPECT_EQ(vehicle->spawnEulerAngles().size(), 2u);
  }
}

TEST_F(VehicleTest, APausedRoamKeepsReportingAndTestingItsTrigger) {
  Journal j;
  vehicle->RoamMove(5.0f, j.note("complete"), j.progress("progress"), 5.0f, j.note("trigger"));
  // Twenty steps of 0.5 leave about 20 units to go, so the trigger at 5 has not fired when the
  // vehicle is paused.
  frames(20);
  vehicle->Pause();
  const glm::vec3 where = vehicleObject->transform().position();
  const std::size_t before = j.values("progress").size();
  frames(10);
  EXPECT_EQ(vehicleObject->transform().position(), where);
  std::vector<float> progress = j.values("progress");
  ASSERT_EQ(progress.size(), before + 10) << "one report a frame while paused";
  // The value at before - 1 is the last one reported while driving. The ten paused reports must
  // repeat it exactly.
  EXPECT_TRUE(std::all_of(progress.begin() + before, progress.end(), [&](float f) { return f == progress[before - 1]; }));

  // A new roam while paused: its trigger lies beyond its whole length, so it fires standing still.
  vehicle->RoamMove(5.0f, j.note("complete 2"), j.progress("progress 2"), 1000.0f, j.note("trigger 2"));
  frames(1);
  EXPECT_EQ(j.count("trigger 2"), 1);
  EXPECT_EQ(j.values("progress 2"), std::vector<float>{0.0f});
  EXPECT_EQ(vehicleObject->transform().position(), where);
  // Starting a roam does not lift a pause. The new target and callbacks are taken at once, but the
  // vehicle moves only after Resume().
  EXPECT_EQ(vehicle->state, Vehicle::State::Pause);

  vehicle->Resume();
  ASSERT_TRUE(finished(j, "complete 2"));
  EXPECT_FALSE(j.has("complete")) << "the replaced roam's callback is gone";
  // The remaining distance is below 1000 for the whole drive, so a count of 1 shows that a trigger
  // fires once per roam and not in every frame below its threshold.
  EXPECT_EQ(j.count("trigger 2"), 1);
}

TEST_F(VehicleTest, ARoamStartedFromACallbackReportsItsOwnEnd) {
  struct Case {
    const char* name;
    bool fromCompletion;   // else from the trigger
  };
  for (const Case c : {Case{"from the completion", true}, Case{"from the trigger", false}}) {
    SCOPED_TRACE(c.name);
    // The vehicle and its position carry over between the cases, so both are reset before a new
    // journal is used.
    vehicle->StopMove();
    vehicle->SetPositionOnPath(0.0f);
    Journal j;
    // The new roam starts while the vehicle is still inside a callback of the old one. The 25 is
    // chosen to lie above the whole new distance, 20 from z = 30 and 24.5 from z = 25.5, so its
    // trigger is due at once.
    auto next = [&] {
      // From z = 30 (or from z = 25.5, where z = 30 is too near) to the key point at z = 50.
      vehicle->RoamMove(5.0f, j.note("complete 2"), j.progress("progress 2"), 25.0f, j.note("trigger 2"));
    };
    std::function<void()> onComplete = j.note("complete 1");
    std::function<void()> onTrigger = j.note("trigger 1");
    if (c.fromCompletion)
      onComplete = [&, next] { j.add("complete 1"); next(); };
    else
      onTrigger = [&, next] { j.add("trigger 1"); next(); };
    // In the completion case the threshold of 1 lets the first trigger fire shortly before the
    // end, so "trigger 1" is expected once in both cases.
    vehicle->RoamMove(5.0f, onComplete, j.progress("progress 1"), c.fromCompletion ? 1.0f : 5.0f, onTrigger);

    ASSERT_TRUE(finished(j, "complete 2"));
    frames(3);
    EXPECT_EQ(j.count("complete 2"), 1);
    EXPECT_EQ(j.count("trigger 2"), 1);
    // A roam replaced from its own trigger has lost its completion callback, so the first
    // completion must not come in that case.
    EXPECT_EQ(j.count("complete 1"), c.fromCompletion ? 1 : 0);
    EXPECT_EQ(j.count("trigger 1"), 1);
    EXPECT_TRUE(samePoint(vehicleObject->transform().position(), {0, 0, 50}, 1e-3f));
    if (c.fromCompletion) {
      // The new roam's first report and its trigger (20 left, under 25) come in the frame of the old end.
      const int frame = j.first("complete 1")->frame;
      // The old roam's last progress is missing on purpose: once its completion has started a new
      // roam, the rest of that frame reports for the new one, beginning at 0.
      EXPECT_EQ(j.inFrame(frame), (std::vector<std::string>{"complete 1", "progress 2", "trigger 2"}));
      EXPECT_EQ(j.first("progress 2")->value, 0.0f);
    }
  }
}

TEST_F(VehicleTest, StopMoveEndsWithoutTheCallbackAndJumpsToTheDefaultView) {
  Journal j;
  vehicle->RoamMove(5.0f, j.note("complete 1"));
  frames(10);
  // Moves the camera to a place no view uses, so the jump checked below can only come from
  // StopMove. No frame runs in between, which shows it is a jump and not a glide.
  cameraT().setLocalPosition({7, 7, 7});
  vehicle->StopMove();
  EXPECT_EQ(vehicle->state, Vehicle::State::Stop);
  EXPECT_EQ(vehicle->remainingDistance, 0.0f);
  EXPECT_EQ(vehicle->vehicleAnimator->speed(), 0.0f);
  EXPECT_TRUE(samePoint(cameraT().localPosition(), {0, 3, -6}));
  const glm::vec3 where = vehicleObject->transform().position();
  frames(10);
  EXPECT_EQ(vehicleObject->transform().position(), where);
  EXPECT_FALSE(j.has("complete 1"));

  // A second roam that ends normally would bring out the first callback if StopMove had merely
  // kept it for later.
  vehicle->RoamMove(5.0f, j.note("complete 2"));
  ASSERT_TRUE(finished(j, "complete 2"));
  EXPECT_FALSE(j.has("complete 1"));
}

TEST_F(VehicleTest, RoadsThatGiveNoRoamLeaveTheVehicleStanding) {
  struct Case {
    const char* name;
    std::shared_ptr<QzPath::QzPathVo> road;
    const char* logged;
  };
  // The second road has vertices but an empty set of keys, so there is a path to follow and still
  // no target on it. Only the missing road has a message of its own to check.
  const Case cases[] = {
      {"no road", nullptr, "path is null"},
      {"no key point", straightRoad(4, 10.0f, {}), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the set-up and the previous case logged, so the messages found below belong to
    // this case.
    log.clear();
    vehicle->SetPath(c.road, 15.0f);
    Journal j;
    vehicle->RoamMove(5.0f, j.note("complete"), j.progress("progress"), 5.0f, j.note("trigger"));
    const glm::vec3 where = vehicleObject->transform().position();
    frames(10);
    EXPECT_EQ(vehicle->remainingDistance, 0.0f);
    EXPECT_EQ(vehicleObject->transform().position(), where);
    EXPECT_TRUE(j.entries.empty());
    EXPECT_TRUE(vehicle->spawnPositions().empty());
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    }
    // Checked for both cases: a road without key points also has to log an error and not fail
    // silently.
    EXPECT_FALSE(log.texts(core::LogLevel::Error).empty()) << "the missing target is said";
  }
}

TEST_F(VehicleTest, KeepMoveDrivesPastKeyPointsUntilStopped) {
  Journal j;
  // KeepMove takes no callback, so the completion is set on the vehicle directly. It must stay
  // silent both at the key point and at StopMove.
  vehicle->OnCompletedMove = j.note("complete");
  vehicle->KeepMove(false);
  frames(70);   // 35 units: past the key point at 30
  EXPECT_GT(vehicleObject->transform().position().z, 34.0f);
  EXPECT_FALSE(j.has("complete"));
  EXPECT_TRUE(samePoint(cameraT().localPosition(), {0, 12, -24})) << "the view is not locked";
  vehicle->StopMove();
  EXPECT_EQ(vehicle->vehicleAnimator->speed(), 0.0f);
  EXPECT_FALSE(j.has("complete"));
}

// ---- pausing -----------------------------------------------------------------

TEST_F(VehicleTest, PauseFreezesTheDriveAndTheGlideAndResumeGoesOn) {
  Journal j;
  vehicle->RoamMove(5.0f, j.note("complete"));   // the camera jumps to the default view
  vehicle->SwitchToInitPerspective(j.note("glided"));
  // One tween moves the camera and one turns it. Both are in the list that Pause() and Resume()
  // act on.
  EXPECT_EQ(vehicle->tweeners.size(), 2u);
  frames(15);
  vehicle->Pause();
  const glm::vec3 car = vehicleObject->transform().position();
  const glm::vec3 cam = cameraT().localPosition();
  // A quarter of the glide's time: the default easing (quad out) is well past a quarter of the way.
  EXPECT_GT((cam.y - 3.0f) / 2.0f, 0.35f);
  // Longer than the rest of the glide, so a tween that ran on through the pause would have arrived
  // and called back.
  frames(60);
  EXPECT_EQ(vehicleObject->transform().position(), car);
  EXPECT_EQ(cameraT().localPosition(), cam);
  EXPECT_FALSE(j.has("glided"));

  vehicle->Resume();
  ASSERT_TRUE(finished(j, "glided"));
  EXPECT_TRUE(samePoint(cameraT().localPosition(), {0, 5, -10}));
  EXPECT_TRUE(samePoint(cameraT().localEulerAngles(), {25, 0, 0}, 1e-3f));
  EXPECT_TRUE(vehicle->tweeners.empty());
  EXPECT_TRUE(finished(j, "complete"));
}

// ---- the camera --------------------------------------------------------------

TEST_F(VehicleTest, GlideDurationsAreClampedByDistance) {
  struct Case {
    const char* name;
    bool combat;
    float offset;     // how far the camera stands from where it glides to
    double duration;
  };
  // The near cases take as many seconds as the camera has units to go. The far ones stop at a cap:
  // 4 units take 1.5 s in third person, and 6 units take 1 s in combat.
  const Case cases[] = {
      {"third person, near", false, 0.5f, 0.5},
      {"third person, far", false, 4.0f, 1.5},
      {"combat, near", true, 0.4f, 0.4},
      {"combat, far", true, 6.0f, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vehicle->SetDefaultTPPerspective();
    Journal j;
    const glm::quat facing = engine::quatFromEuler({10, 200, 0});
    // The combat view gets a goal in world space, so here the goal is moved away from the camera.
    // The third-person goal is a fixed local pose, so in that case the camera is moved instead.
    const glm::vec3 goal = cameraT().position() + glm::vec3(0, 0, c.offset);
    if (c.combat) {
      vehicle->SwitchToCombatPerspective(goal, facing, j.note("glided"));
    } else {
      cameraT().setLocalPosition(cameraT().localPosition() + glm::vec3(c.offset, 0, 0));
      vehicle->SwitchToTPPerspective(j.note("glided"));
    }
    ASSERT_EQ(vehicle->tweeners.size(), 2u);
    EXPECT_NEAR(vehicle->tweeners[0]->duration(), c.duration, 1e-5);
    EXPECT_NEAR(vehicle->tweeners[1]->duration(), c.duration, 1e-5);
    ASSERT_TRUE(finished(j, "glided"));
    EXPECT_TRUE(vehicle->tweeners.empty());
    if (c.combat) {
      EXPECT_TRUE(samePoint(cameraT().position(), goal, 1e-3f));
      // A quaternion and its negative are the same rotation, so the sign of the dot product is
      // dropped before it is compared with 1.
      EXPECT_GT(std::abs(glm::dot(cameraT().rotation(), facing)), 1.0f - 1e-4f);
    } else {
      EXPECT_TRUE(samePoint(cameraT().localPosition(), {0, 3, -6}, 1e-3f));
    }
  }
}

TEST_F(VehicleTest, AGlideOfNoLengthStillCallsBack) {
  vehicle->SetDefaultTPPerspective();
  int calls = 0;
  // The camera already stands in the default view, so the distance and with it the duration are 0.
  // Both tweens are still made, and the next frame ends them and calls back.
  vehicle->SwitchToTPPerspective([&] { ++calls; });
  ASSERT_EQ(vehicle->tweeners.size(), 2u);
  EXPECT_EQ(vehicle->tweeners[1]->duration(), 0.0);
  EXPECT_EQ(calls, 0) << "not inside the call";
  frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(vehicle->tweeners.empty());
  frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(VehicleTest, RegulateCameraQuaternionTurnsTheShorterWay) {
  // The camera's yaw of 30 decides the signs. The dot product with yaw 60 is cos 15, about 0.97,
  // so it is kept. With yaw 250 it is cos 110, about -0.34, so all four components are negated.
  cameraT().setRotation(engine::quatFromEuler({0, 30, 0}));
  const glm::quat yaw60 = engine::quatFromEuler({0, 60, 0});
  const glm::quat yaw250 = engine::quatFromEuler({0, 250, 0});
  struct Case {
    const char* name;
    glm::quat given;
    bool negated;
  };
  const Case cases[] = {
      {"near side", yaw60, false},
      {"the same turn written negated", -yaw60, true},
      {"far side", yaw250, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::quat got = vehicle->RegulateCameraQuaternion(c.given);
    const glm::quat expected = c.negated ? -c.given : c.given;
    // The components are compared exactly, as a negated float loses nothing. The rotation alone
    // would not do, since both signs stand for the same one.
    EXPECT_EQ(got.w, expected.w);
    EXPECT_EQ(got.x, expected.x);
    EXPECT_EQ(got.y, expected.y);
    EXPECT_EQ(got.z, expected.z);
    EXPECT_GE(glm::dot(cameraT().rotation(), got), 0.0f);
  }
}

TEST_F(VehicleTest, RandomPerspectivesAreAuthoredOnesAndAPendingOneDiesWithTheMove) {
  // A fixed seed makes the draws the same in every run, so the check that all three poses came up
  // in 60 tries does not pass or fail by chance.
  Utils::seedRandom(7);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    vehicle->SetRandomPerspective();
    const auto& poses = vehicle->TPPerspectives;
    auto at = std::find_if(poses.begin(), poses.end(),
                           [&](const LocalPositionAndEuler& p) { return samePoint(p.localPosition, cameraT().localPosition()); });
    // Must hold before the index is taken, because the position of an end iterator would be
    // recorded as a fourth pose.
    ASSERT_NE(at, poses.end());
    seen.insert(static_cast<int>(at - poses.begin()));
  }
  EXPECT_EQ(seen.size(), 3u) << "every pose can come up";

  bool fired = false;
  vehicle->randomPerspectiveCall = Timer::Register(0.5f, [&] { fired = true; });
  // A second handle to the timer, because the vehicle drops its own and the cancellation could not
  // be checked through it.
  Timer::Ptr pending = vehicle->randomPerspectiveCall;
  vehicle->RoamMove(5.0f, nullptr);
  frames(3);
  vehicle->StopMove();
  // The timer is due after 0.5 s, which is 15 frames. Thirty more frames show that it was
  // cancelled and not just late.
  frames(30);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(pending->isCancelled());
  EXPECT_FALSE(vehicle->randomPerspectiveCall);
}

// ---- damage, broken and respawn ----------------------------------------------------

TEST_F(VehicleTest, TheDamageShakeRunsOutsideThePauseList) {
  vehicle->SetDefaultTPPerspective();
  const glm::vec3 rest = cameraT().localPosition();
  vehicle->PlayTakeDamageAnimation(false, true, 0.5f);
  // The shake is kept out of the list that Pause() acts on, which is why it still moves the camera
  // below.
  EXPECT_TRUE(vehicle->tweeners.empty());
  vehicle->Pause();
  frames(3);
  EXPECT_FALSE(samePoint(cameraT().localPosition(), rest)) << "a paused vehicle still shakes";
  // With the three frames before, this makes 18 frames or 0.6 s, just past the shake's 0.5 s.
  frames(15);
  EXPECT_TRUE(samePoint(cameraT().localPosition(), rest, 1e-3f)) << "the shake ends where it began";

  vehicle->PlayTakeDamageAnimation(true, false, 0.5f);   // the HUD is closed: the flash does nothing
  frames(3);
  EXPECT_TRUE(samePoint(cameraT().localPosition(), rest, 1e-3f));
}

TEST_F(VehicleTest, BrokenAndRespawnChangeOnlyWhenTheOtherModelIsShown) {
  frames(1);   // the models are found at start
  ASSERT_TRUE(vehicle->normalVehicle && vehicle->brokenVehicle);
  engine::SceneObject& body = *vehicle->normalVehicle.get();
  engine::SceneObject& wreck = *vehicle->brokenVehicle.get();
  engine::BoxCollider& box = *vehicleObject->getComponent<engine::BoxCollider>();
  engine::Animator& driver = *figureAnimator();

  // Clears the trigger that SetAvatar left set. Otherwise the check below could not tell whether
  // Respawn had set it again.
  driver.resetTrigger("Sit");
  vehicle->Respawn();
  EXPECT_FALSE(driver.getTrigger("Sit")) << "an intact vehicle is left alone";
  EXPECT_TRUE(body.activeSelf());

  // Two units behind the default view, so the glide that Broken() starts has a distance to cover.
  cameraT().setLocalPosition({0, 3, -8});
  vehicle->Broken();
  EXPECT_FALSE(body.activeSelf());
  EXPECT_TRUE(wreck.activeSelf());
  EXPECT_TRUE(driver.getTrigger("Stand"));
  EXPECT_TRUE(samePoint(avatarObject->transform().localPosition(), {0.5f - 2.0f, 0, 0}));
  EXPECT_EQ(vehicle->tweeners.size(), 2u) << "the camera glides to the default view";

  driver.resetTrigger("Stand");
  // An odd place for the driver: if the second Broken() did its work again, the driver would be
  // moved back from here.
  avatarObject->transform().setLocalPosition({9, 9, 9});
  vehicle->Broken();
  EXPECT_FALSE(driver.getTrigger("Stand"));
  EXPECT_EQ(avatarObject->transform().localPosition(), glm::vec3(9, 9, 9));
  EXPECT_EQ(vehicle->tweeners.size(), 2u);

  // Puts the collider and the animator into the state that Respawn has to undo, so both checks
  // below test a real change.
  box.setEnabled(false);
  vehicle->vehicleAnimator->setSpeed(1.0f);
  vehicle->Respawn();
  EXPECT_TRUE(body.activeSelf());
  EXPECT_FALSE(wreck.activeSelf());
  EXPECT_TRUE(driver.getTrigger("Sit"));
  EXPECT_TRUE(samePoint(avatarObject->transform().localPosition(), {0, 0.25f, -0.1f}));
  EXPECT_EQ(vehicle->vehicleAnimator->speed(), 0.0f);
  EXPECT_TRUE(box.enabled());
}

// ---- the shot ------------------------------------------------------------------

TEST_F(VehicleTest, TheShotStartsAheadOfTheTargetAtTheWeaponsHeightAndHitsIt) {
  engine::SceneObject& monster = eng().createObject("Monster");
  monster.transform().setPosition({10, 0, 40});
  monster.transform().setEulerAngles({0, 270, 0});   // facing -x, towards the road
  // The monster needs a collider for the bullet to hit, and the frame after it lets the vehicle
  // find its weapon before Attack uses it.
  monster.addComponent<engine::BoxCollider>().setLocalBox({glm::vec3(0.0f), glm::vec3(2.0f)});
  frames(1);
  log.clear();

  const glm::vec3 aim{10, 0.5f, 40};
  int hits = 0;
  vehicle->Attack(&monster, aim, [&] { ++hits; });
  // The vehicle's own collider is off from Attack until StopAttack, which turns it on again.
  EXPECT_FALSE(vehicleObject->getComponent<engine::BoxCollider>()->enabled());
  engine::SceneObject* bullet = eng().find("VehicleBullet");
  ASSERT_NE(bullet, nullptr);
  const float gunHeight = vehicle->weapon->transform().position().y;
  EXPECT_FLOAT_EQ(gunHeight, 1.5f);
  // The monster looks along -x, so 8 units ahead of it is x = 10 - 8 = 2. Only the height comes
  // from the gun; the bullet does not start at the muzzle.
  EXPECT_TRUE(samePoint(bullet->transform().position(), {10 - 8, gunHeight, 40}));
  const glm::vec3 toAim = glm::normalize(aim - vehicle->weapon->transform().position());
  EXPECT_GT(glm::dot(vehicle->weapon->transform().forward(), toAim), 1.0f - 1e-4f);
  EXPECT_NE(bullet->transform().find("BulletFlight/Trail"), nullptr) << "the trail path the impact uses";

  ASSERT_TRUE(eng().runUntil([&] { return hits > 0; }, 60));
  // Two more frames would show a second hit, and after them the bullet has to be gone.
  frames(2);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(eng().find("VehicleBullet"), nullptr);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty()) << "every trail of the template was found";

  vehicle->StopAttack();
  EXPECT_TRUE(vehicleObject->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(samePoint(vehicle->weapon->transform().localEulerAngles(), glm::vec3(0.0f)));
}

TEST_F(VehicleTest, CenterAndCameraReadings) {
  vehicleObject->transform().setPosition({2, 1, 3});
  vehicleObject->transform().setEulerAngles({0, 90, 0});
  // The centre lies 0.75 above the object's origin, so y = 1 gives 1.75. The turn by 90 degrees
  // must leave x and z as they are.
  EXPECT_TRUE(samePoint(vehicle->center(), {2, 1.75f, 3})) << "the collider's centre, unturned";
  EXPECT_EQ(vehicle->cam(), cameraObject->getComponent<engine::Camera>());
  // The height is the camera's world height, not the local one, so it includes the height the
  // vehicle was moved to above.
  EXPECT_FLOAT_EQ(vehicle->cameraPosY(), cameraT().position().y);
}

}  // namespace
