// The profiler log recorder and the developer test components: the log
// file's name (12-hour clock), the five-second countdown shown on screen,
// the samples the engine profiler writes meanwhile, the recorder removing
// itself, a second start while one records, and the F1 / F2 layer switch.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/profiler/DevGui.h"
#include "framework/profiler/ProfilerUtils.h"
#include "framework/profiler/Test3DUI.h"
#include "framework/profiler/TestUI1.h"
#include "platform/core/Format.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono;

// 2023-11-14 15:04:05 UTC, in a zone of UTC+0: an afternoon time.
const engine::UtcTime kAfternoon{sys_days{year{2023} / 11 / 14} + hours{15} + minutes{4} + seconds{5}};

// Counts what getline yields, so a last line without a newline still counts and a file that cannot
// be opened gives 0.
int lineCount(const std::string& path) {
  std::ifstream in(path);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

class ProfilerTest : public EngineTest {
 protected:
  // The folder, the UTC offset and the time are fixed before any recording begins, because the log
  // path is built from them. With the offset at zero the pinned UTC hour is also the local hour,
  // so the tests can spell out whole file names.
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(folder.path());
    engine::WallClock::pinUtcOffset(seconds{0});
    engine::WallClock::pinNow(kAfternoon);
  }

  // A component that is being destroyed may still be attached to the holder. It is reported as
  // null here, so the tests see the recorder as gone from the moment its removal is asked for.
  ProfilerUtils::InternalBehaviour* recorder() {
    auto* r = ProfilerUtils::holder().getComponent<ProfilerUtils::InternalBehaviour>();
    return r && !r->isDestroying() ? r : nullptr;
  }
  /// Steps frames until the recorder shows `text`; the game time it took.
  double timeUntilShown(const std::string& text) {
    // The time is measured from the call, not from the start of the recording, so back-to-back
    // calls give the gap between one text and the next. The condition tests recorder() first
    // because there may be none yet. A text that never shows fails the EXPECT, but the function
    // still returns the time spent.
    const double start = eng().clock().time;
    EXPECT_TRUE(eng().runUntil([&] { return recorder() && recorder()->m_DebugInfo == text; }, 1000)) << text;
    return eng().clock().time - start;
  }

  // A member of the fixture, so it exists before SetUp reads its path and outlives TearDown, when
  // a recording may still have its file there.
  TempFolder folder;
};

TEST_F(ProfilerTest, RecordsFiveSecondsIntoATwelveHourNamedFileAndRemovesItself) {
  ProfilerUtils::BeginRecord();
  engine::SceneObject& holder = ProfilerUtils::holder();
  EXPECT_EQ(holder.name(), "#Profiler#");
  EXPECT_TRUE(holder.survivesSceneLoads());

  // The first text is due one frame after BeginRecord, at 30 frames a second, so nothing is on
  // show in the frame of the call itself.
  EXPECT_NEAR(timeUntilShown("<color=red>5s后结束保存Profiler日志</color>"), 1.0 / 30, 1e-9);
  const std::string path = folder.path() + "/profiler_20231114030405.log";   // "hh": 15:04 is written 03
  EXPECT_EQ(recorder()->logPath(), path);
  EXPECT_TRUE(engine::Profiler::logToFile());
  EXPECT_EQ(engine::Profiler::logFile(), path);

  // The text for 5 was consumed above, so the loop times the steps 5 to 4, 4 to 3, 3 to 2 and 2 to
  // 1, and the check after it times the fifth second. The tolerance of 0.05 is wider than one
  // frame (about 0.033), which lets a wait end one frame late.
  for (int n = 4; n >= 1; --n)
    EXPECT_NEAR(timeUntilShown(core::format("<color=red>{0}s后结束保存Profiler日志</color>", n)), 1.0, 0.05) << n;
  EXPECT_NEAR(timeUntilShown("保存完毕:" + path), 1.0, 0.05);
  EXPECT_FALSE(engine::Profiler::logToFile());
  // One sample per frame of the five seconds (each second's wait ends in its 30th or 31st frame).
  const int samples = lineCount(path);
  // Five seconds of 30 frames give 150 samples and five of 31 give 155; the upper bound leaves one
  // more to spare.
  EXPECT_GE(samples, 150);
  EXPECT_LE(samples, 156);
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(first.rfind("frame ", 0), 0u) << first;

  DevGui gui;
  gui.drawAll();
  ASSERT_NE(gui.find("<size=50>保存完毕:" + path + "</size>"), nullptr);

  // 270 frames are nine seconds, when the result must still be up. The 32 frames that follow bring
  // the total to 302, just past the 300 of ten seconds.
  frames(9 * 30);
  EXPECT_NE(recorder(), nullptr);          // the result stays up for ten seconds
  frames(32);
  EXPECT_EQ(recorder(), nullptr);
  // The recorder removes only itself: the holder object stays, empty, which is why the reference
  // taken at the start can still be used here.
  EXPECT_EQ(holder.componentCount(), 0u);
  EXPECT_EQ(lineCount(path), samples);   // nothing more was written
}

TEST_F(ProfilerTest, ASecondStartWhileRecordingAddsNothingAndOneAfterItRecordsANewFile) {
  ProfilerUtils::BeginRecord();
  frames(10);
  ProfilerUtils::BeginRecord();
  EXPECT_EQ(ProfilerUtils::holder().getComponents<ProfilerUtils::InternalBehaviour>().size(), 1u);
  // Copied into a string, because the recorder it comes from is gone by the time the two paths are
  // compared.
  const std::string first = recorder()->logPath();

  ASSERT_TRUE(eng().runUntil([&] { return recorder() == nullptr; }, 1000));
  // The time is pinned and does not advance by itself. Without this step the second recording
  // would ask for the same file name as the first.
  engine::WallClock::pinNow(kAfternoon + hours{10});   // 01:04:05 the next day
  ProfilerUtils::BeginRecord();
  frames(1);
  ASSERT_NE(recorder(), nullptr);
  EXPECT_EQ(recorder()->logPath(), folder.path() + "/profiler_20231115010405.log");
  EXPECT_NE(recorder()->logPath(), first);
  EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(ProfilerTest, ARecordingCutShortClosesItsFile) {
  ProfilerUtils::BeginRecord();
  frames(5);
  ASSERT_TRUE(engine::Profiler::logToFile());
  // Destroying the holder ends the recorder in mid-countdown, so the file has to be closed by its
  // teardown and not by the normal end of the recording.
  eng().destroy(ProfilerUtils::holder());
  frames(1);
  EXPECT_FALSE(engine::Profiler::logToFile());
}

TEST_F(ProfilerTest, TheProfilerRefusesOutputWithoutAFileItCanWrite) {
  engine::Profiler::setEnabled(true);
  // The parent folders do not exist, so the file cannot be opened. The switch then stays off and
  // the log says why.
  engine::Profiler::setLogFile(folder.path() + "/missing/folder/x.log");
  engine::Profiler::setLogToFile(true);
  EXPECT_FALSE(engine::Profiler::logToFile());
  EXPECT_TRUE(log.containsPart("[Profiler] cannot write the log file"));
  engine::Profiler::setEnabled(false);
  // This path can be written, which leaves the disabled profiler as the only reason for the
  // refusal.
  engine::Profiler::setLogFile(folder.path() + "/x.log");
  engine::Profiler::setLogToFile(true);
  EXPECT_FALSE(engine::Profiler::logToFile());   // a disabled profiler writes nothing
}

class TestUI1Test : public EngineTest {
 protected:
  // The animator sits on a child of the listed object, so a component that looked only at the
  // objects in FrontList would miss it. Both fields of the component are filled before the frame
  // is stepped, so its work in that frame already sees them.
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneObject& root = eng().createObject("front");
    engine::SceneObject& child = eng().createObject("child");
    child.transform().setParent(&root.transform());
    animator = &child.addComponent<engine::Animator>();
    front = &root;
    frontChild = &child;
    engine::SceneObject& cam = eng().createObject("FrontCamera");
    camera = &cam.addComponent<engine::Camera>();
    test = &eng().createObject("TestUI1").addComponent<TestUI1>();
    test->FrontList = {front};
    test->frontCamera = camera;
    frames(1);
  }
  // Presses and releases are all queued before the one frame, so the component meets every release
  // in the same frame.
  void release(std::initializer_list<engine::Key> keys) {
    for (engine::Key key : keys) eng().input().press(key);
    for (engine::Key key : keys) eng().input().release(key);
    frames(1);
  }

  engine::SceneObject* front = nullptr;
  engine::SceneObject* frontChild = nullptr;
  engine::Animator* animator = nullptr;
  engine::Camera* camera = nullptr;
  TestUI1* test = nullptr;
};

TEST_F(TestUI1Test, StartsTheAnimatorsIdleAndSwitchesLayersAndTheFrontCamera) {
  EXPECT_NE(gui::UIPackage::getByName("ViewCom"), nullptr);
  // The fixture never sets these two parameters, so their values can only come from the component.
  EXPECT_EQ(animator->getInteger("sm"), 2);
  EXPECT_EQ(animator->getInteger("hash"), engine::Animator::stringToHash("idle"));

  // Layer and camera start in the state opposite to the expected one; otherwise the checks would
  // pass even if the keys did nothing.
  front->setLayer(engine::Layers::nameToLayer("Props"));
  frontChild->setLayer(engine::Layers::nameToLayer("Props"));
  camera->sceneObject().setActive(true);
  release({engine::Key::F1, engine::Key::F2});   // F2 is handled after F1: Default wins
  EXPECT_EQ(front->layer(), 0);
  EXPECT_EQ(frontChild->layer(), 0);
  EXPECT_FALSE(camera->sceneObject().activeSelf());

  release({engine::Key::F1});
  EXPECT_TRUE(camera->sceneObject().activeSelf());
}

TEST_F(TestUI1Test, SetLayerReachesEveryDescendantAndIgnoresAnUnknownName) {
  TestUI1::SetLayer(*front, "Props");
  EXPECT_EQ(frontChild->layer(), engine::Layers::nameToLayer("Props"));
  TestUI1::SetLayer(*front, "NoSuchLayer");
  EXPECT_EQ(front->layer(), engine::Layers::nameToLayer("Props"));
  EXPECT_TRUE(log.contains("no layer is named NoSuchLayer"));
}

using Test3DUITest = EngineTest;

TEST_F(Test3DUITest, LoadsItsThreePackages) {
  eng().createObject("Test3DUI").addComponent<Test3DUI>();
  // No frame is stepped before this check, so the packages must be loaded while the component is
  // being added.
  for (const char* name : {"Animations", "Fonts", "ViewCom"}) EXPECT_NE(gui::UIPackage::getByName(name), nullptr) << name;
}

}  // namespace
