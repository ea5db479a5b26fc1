// The routine host and its captures to PNG. A fake frame reader stands in
// for the renderer: it answers the screen in one colour and a UI object
// only while it is in painting mode, as the real one does, and remembers
// what it was asked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/routine/CaptureScreen.h"
#include "framework/routine/CaptureScreenUi.h"
#include "framework/routine/RoutineProvide.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Screen.h"
#include "platform/gui/FrameReader.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

// Runs captures from the task queue down to the file on disk. A test queues a capture with a
// callback task behind it, steps the engine until that callback has run, then decodes the PNG from
// a temporary data folder and checks its size and colour. The fixture and the frame reader hook
// share one FakeReader, so a test can change its colour or make it fail between captures and read
// afterwards what was asked of it. The failure test queues its tasks by hand, because one of its
// objects has to be disposed between the two.
class FakeReader : public gui::FrameReader {
 public:
  engine::Color32 colour{10, 20, 30, 255};
  bool failScreen = false;
  int reads = 0;
  // Painting mode is noted at the moment of the read, because the capture switches it off again
  // before the test can look.
  bool paintingAtRead = false;
  // Starts at a format that no test expects, so a capture that never reads cannot pass the format
  // check by chance.
  engine::TextureFormat formatAsked = engine::TextureFormat::Alpha8;

  std::shared_ptr<engine::Texture> readScreen(int, int, int width, int height, engine::TextureFormat format) override {
    ++reads;
    formatAsked = format;
    return failScreen ? nullptr : filled(width, height, format);
  }
  std::shared_ptr<engine::Texture> readPainted(const gui::UIObject& object, int, int, int width, int height,
                                               engine::TextureFormat format) override {
    ++reads;
    formatAsked = format;
    paintingAtRead = object.paintingMode();
    if (!object.paintingMode()) return nullptr;
    // The picture is the smaller of the asked size and the object's size: a 40 by 30 request for a
    // 12 by 8 object gives 12 by 8.
    return filled(std::min(width, static_cast<int>(object.width())), std::min(height, static_cast<int>(object.height())),
                  format);
  }

 private:
  std::shared_ptr<engine::Texture> filled(int width, int height, engine::TextureFormat format) const {
    auto texture = engine::Texture::create(width, height, format);
    // The width is widened before the multiplication, so the pixel count is not computed in int. A
    // 40 by 30 picture takes 1200 pixels.
    texture->setPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(width) * height, colour));
    texture->apply();
    return texture;
  }
};

class CaptureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Captures save below the persistent data path, so pointing it at the temporary folder keeps
    // their files out of any real data.
    engine::AppEnvironment::setPersistentDataPath(data.path());
    // Larger than the 12 by 8 test objects in both directions, so that clipping to the object
    // shows in the result.
    engine::Screen::current().setSize(40, 30);
    reader = std::make_shared<FakeReader>();
    gui::FrameReader::install(reader);
  }
  // The reader and the data path are set through static calls and do not belong to the fixture, so
  // they are put back here or the next test would inherit them.
  void TearDown() override {
    gui::FrameReader::install(nullptr);
    EngineTest::TearDown();
    engine::AppEnvironment::setPersistentDataPath("");
  }

  /// Queues `capture` and a callback behind it; true once the callback ran.
  bool runCapture(const std::shared_ptr<TaskBase>& capture) {
    bool after = false;
    TaskService::Instance().addTask(capture);
    // The queue starts the callback only when the capture ahead of it has ended, so a true flag
    // means the file can be checked.
    TaskService::Instance().addTask(std::make_shared<TaskCallBack>([&after] { after = true; }));
    return eng().runUntil([&] { return after; }, 10);
  }
  // Answers false for a missing or empty file too: a stream that did not open yields no bytes.
  bool decode(const std::string& relative, engine::Texture& into) const {
    std::ifstream file(data / relative, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return !bytes.empty() && engine::ImageCodec::decode(bytes, into);
  }
  // The runtime owns the object and the root shows it; the caller gets a reference and must not
  // delete it. Each call adds another object.
  gui::UIComponent& bubble(float width, float height) {
    auto& object = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
    object.setSize(width, height);
    object.setVisible(false);   // drawn alone, also while hidden
    gui::UIRoot::inst().addChild(object);
    return object;
  }

  TempFolder data;
  std::shared_ptr<FakeReader> reader;
};

TEST_F(CaptureTest, TheHostIsOneObjectKeptAcrossSceneLoadsAndRunsOthersRoutines) {
  eng().scenes().registerScene("Other", [] { engine::createObject("scenery"); });
  RoutineProvide& first = RoutineProvide::Instance();
  EXPECT_EQ(first.sceneObject().name(), "RoutineProvide");
  EXPECT_EQ(RoutineProvide::obj.get(), &first.sceneObject());
  int steps = 0;
  // The counter is passed as a parameter and not captured. The lambda is a temporary that dies
  // with this statement, while the coroutine goes on and keeps its own copy of its parameters,
  // here the reference to steps.
  first.startRoutine([](int& count) -> engine::Routine {
    for (;;) {
      ++count;
      co_await engine::nextFrame();
    }
  }(steps));

  eng().scenes().loadScene("Other");
  frames(3);
  EXPECT_EQ(&RoutineProvide::Instance(), &first);
  // The first step and one for each of the three frames make 4; a routine stopped by the scene
  // load would fall short.
  EXPECT_GE(steps, 4) << "its routines go on after the scene load";

  // This also ends the counting routine while steps is still in scope.
  eng().destroy(first.sceneObject());
  frames(1);
  EXPECT_EQ(RoutineProvide::Instance().sceneObject().name(), "RoutineProvide") << "made again after destruction";
}

TEST_F(CaptureTest, AScreenCaptureMakesTheFolderAndASecondOneReplacesTheFile) {
  // Folder and name are given without an extension: "Card/10/2" and "7_word" become
  // Card/10/2/7_word.png, while the log line shows the path without ".png".
  ASSERT_TRUE(runCapture(std::make_shared<CaptureScreen>("Card/10/2", "7_word")));
  engine::Texture picture;
  ASSERT_TRUE(decode("Card/10/2/7_word.png", picture));
  EXPECT_EQ(picture.width, 40);
  EXPECT_EQ(picture.height, 30);
  EXPECT_EQ(reader->formatAsked, engine::TextureFormat::RGB24);
  EXPECT_EQ(picture.getPixel(3, 3).g, 20);
  EXPECT_TRUE(log.contains(data.path() + "/Card/10/2/7_word"));

  // A new colour tells the second file from the first: red goes from 10 to 200 at the same pixel.
  reader->colour = {200, 100, 50, 255};
  ASSERT_TRUE(runCapture(std::make_shared<CaptureScreen>("Card/10/2", "7_word")));
  ASSERT_TRUE(decode("Card/10/2/7_word.png", picture));
  EXPECT_EQ(picture.getPixel(3, 3).r, 200) << "the file was replaced";
}

TEST_F(CaptureTest, AUICaptureDrawsTheObjectAloneAndLeavesPaintingModeAfterwards) {
  gui::UIComponent& object = bubble(12, 8);
  ASSERT_TRUE(runCapture(std::make_shared<CaptureScreenUi>("SceneCard/10/4", "1_d", &object)));
  EXPECT_TRUE(reader->paintingAtRead);
  // The mode is on only around the read. Left on, it would change how the object is handled after
  // the capture.
  EXPECT_FALSE(object.paintingMode());
  EXPECT_EQ(RoutineProvide::Instance().m_action, nullptr) << "no capture in progress";
  // Unlike the screen capture, which asks for RGB24, this one asks for a format with an alpha
  // channel.
  EXPECT_EQ(reader->formatAsked, engine::TextureFormat::RGBA32);
  engine::Texture picture;
  ASSERT_TRUE(decode("SceneCard/10/4/1_d.png", picture));
  EXPECT_EQ(picture.width, 12) << "the screen-sized rectangle is clipped to the object";
  EXPECT_EQ(picture.height, 8);
  EXPECT_TRUE(log.contains(data.path() + "/SceneCard/10/4/1_d"));
}

TEST_F(CaptureTest, AFailedCaptureLogsOneErrorWritesNothingAndTheQueueGoesOn) {
  struct Case {
    const char* name;
    // Whether a reader is installed at all; failScreen only has an effect when one is.
    bool installed;
    bool failScreen;
    bool ui;
    bool objectGone;
  };
  const Case cases[] = {
      {"screen without a reader", false, false, false, false},
      {"screen that cannot be read", true, true, false, false},
      {"UI object without a reader", false, false, true, false},
      {"UI object disposed while it waited", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew in each case, which also brings the reader back after a case that ran without one.
    gui::FrameReader::install(c.installed ? reader : nullptr);
    reader->failScreen = c.failScreen;
    gui::UIComponent& object = bubble(12, 8);
    const core::WeakRef<gui::UIComponent> alive(&object);   // a disposed object is freed at its frame's end
    std::shared_ptr<TaskBase> capture;
    if (c.ui)
      capture = std::make_shared<CaptureScreenUi>("Failed", c.name, &object);
    else
      capture = std::make_shared<CaptureScreen>("Failed", c.name);
    // Cleared so that the single error counted below belongs to this case.
    log.clear();
    TaskService::Instance().addTask(capture);
    // Disposed after the capture was queued with its pointer, so the task has to notice by itself
    // that its object has gone.
    if (c.objectGone) object.dispose();
    bool after = false;
    TaskService::Instance().addTask(std::make_shared<TaskCallBack>([&after] { after = true; }));
    EXPECT_TRUE(eng().runUntil([&] { return after; }, 10));
    EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(data / (std::string("Failed/") + c.name + ".png")));
    // In the disposed case the object has been freed by now, so its mode is checked only while the
    // reference is alive.
    if (const gui::UIComponent* live = alive.get()) {
      EXPECT_FALSE(live->paintingMode());
    }
  }
}

TEST_F(CaptureTest, ASaveThatCannotWriteAnswersFalse) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  // A plain file named "blocker" makes it impossible to create a folder of that name. The save
  // must report this with false and one logged error.
  data.write("blocker", "a file where a folder should be");
  EXPECT_FALSE(RoutineProvide::saveFilePNG(data / "blocker/inner/", bytes, "x"));
  EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(RoutineProvide::saveFilePNG(data / "a/b/", bytes, "x"));
  // The three bytes are no picture, yet they arrive unchanged: the save writes what it is given
  // and only adds ".png" to the name.
  EXPECT_EQ(std::filesystem::file_size(data / "a/b/x.png"), 3u);
}

}  // namespace
