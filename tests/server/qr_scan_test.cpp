// The magic-card scanner: the code found in a decoded text; camera frames
// (QR codes drawn by Utils::Encode) decoded on a worker every 15th frame
// and handed to the listeners on the main thread; the scan window's answer
// to a text that is no card, to a card scanned from the home hub (the
// magic-card scene, then the quick game, after the window has gone) and
// from the quick game (the quick game anew); the picture laid out for the
// screen; no camera; and closing.

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exercises/QuickGameUI.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/UtilsFile.h"
#include "hud/HomeHubFixture.h"
#include "platform/core/Object.h"
#include "platform/engine/DeviceCamera.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Screen.h"
#include "platform/gui/UIRoot.h"
#include "server/scan/QRCodeMgr.h"
#include "server/scan/ScanCodeCmd.h"
#include "server/scan/ScanCodeUI.h"
#include "server/scan/ScanCodeView.h"
#include "world/SceneName.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using namespace home_hub_test;

// The encoded picture and the frame's stated width and height both use this number; the camera
// drops a frame whose pixel count is not width times height.
constexpr int kSide = 240;

// Stands in for a camera looking at a printed code: the text is drawn as a QR code that fills the
// whole square frame.
engine::CameraFrame qrFrame(const std::string& text) {
  return engine::CameraFrame{kSide, kSide, Utils::Encode(text, kSide, kSide)};
}

TEST(ScanCodeFindCode, TakesTheFirstRunOfNonBlankCharactersAfterTheCardPrefix) {
  // Built from the constant itself, so the row at the limit and the row one past it move along if
  // the limit changes. One character too many gives an empty code, not the first 64 characters.
  const std::string longest(ScanCodeView::MaxCodeLength, '7');
  // An empty code means that the text is no card. In "?code=vesk ?code=vesk77" a blank follows the
  // first prefix, so the search goes on to the second and gives "77"; in "?code=vesk1203
  // ?code=vesk9999" it ends at the first.
  const struct {
    std::string text;
    std::string code;
  } rows[] = {
      {"https://cards.example/nntcGF?code=vesk1203", "1203"},
      {"?code=vesk1w10101", "1w10101"},
      {"?code=vesk1203 and more", "1203"},
      {"?code=vesk1203\nnext line", "1203"},
      {"?code=vesk", ""},                                   // at the end
      {"?code=vesk 1203", ""},                              // a blank after it
      {"?code=vesk\t1203", ""},
      {"https://other.example/?code=abc1203", ""},          // another prefix
      {"https://other.example/", ""},
      {"?code=vesk1203 ?code=vesk9999", "1203"},            // two codes: the first counts
      {"?code=vesk ?code=vesk77", "77"},                    // the first prefix that a code follows
      {"?code=vesk" + longest, longest},                    // 64 characters
      {"?code=vesk" + longest + "8", ""},                   // 65: no printed card's code
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(ScanCodeView::FindCode(row.text), row.code) << row.text;
}

/// The desktop's camera: none unless a picture file is configured, the picture as its frame when it is.
class DeviceCameraTest : public EngineTest {
 protected:
  // The environment belongs to the whole process, so the variable is removed here; otherwise a
  // later test would inherit this test's picture.
  void TearDown() override {
    ::unsetenv("GAME_CAMERA_PICTURE");
    EngineTest::TearDown();
  }
  // The variable is set before the device list is rebuilt, so that the new list takes the new path
  // into account. A value set earlier is overwritten.
  void configure(const std::string& path) {
    ::setenv("GAME_CAMERA_PICTURE", path.c_str(), 1);
    engine::DeviceCamera::useDefaultDevices();
  }
  TempFolder folder;
};

TEST_F(DeviceCameraTest, APictureFileIsTheCameraAndWithoutOneThereIsNone) {
  ::unsetenv("GAME_CAMERA_PICTURE");
  // The list is rebuilt after clearing the variable, so a value inherited from the shell that runs
  // the tests has no effect here.
  engine::DeviceCamera::useDefaultDevices();
  EXPECT_TRUE(engine::DeviceCamera::devices().empty());
  // An empty name asks for the default device. With no device at all the answer is a null pointer,
  // which callers have to check.
  EXPECT_EQ(engine::DeviceCamera::start("", 1080, 1920), nullptr);

  // A path that leads to no file ends in the same state as no configuration, an empty device list,
  // but leaves a log line that says why.
  configure(folder.path() + "/missing.png");
  EXPECT_TRUE(engine::DeviceCamera::devices().empty());
  EXPECT_TRUE(log.containsPart("[DeviceCamera] cannot use GAME_CAMERA_PICTURE"));

  engine::Texture picture;
  picture.width = 4;
  picture.height = 2;
  picture.pixels.resize(4 * 2 * 4);
  std::vector<engine::Color32> colors(8, engine::Color32{10, 20, 30, 255});
  // One pixel differs from the rest to pin the row order. The picture is 4 wide, so if encoding or
  // decoding turned it upside down, red would turn up at index 4, the start of the other row.
  colors[0] = engine::Color32{255, 0, 0, 255};   // bottom left
  picture.setPixels32(colors);
  const std::vector<std::uint8_t> png = engine::ImageCodec::encodePNG(picture);
  const std::string path = folder.path() + "/card.png";
  // The stream is a temporary: it is closed at the end of this statement, so the file is complete
  // on disk before configure() points the camera at it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  configure(path);
  ASSERT_EQ(engine::DeviceCamera::devices(), std::vector<std::string>{engine::DeviceCamera::kDefaultDevice});
  std::shared_ptr<engine::DeviceCamera> camera = engine::DeviceCamera::start("", 1080, 1920);
  ASSERT_NE(camera, nullptr);
  // The requested size is kept apart from the real one: 1080 was asked for, yet the frames are 4
  // by 2.
  EXPECT_EQ(camera->requestedWidth(), 1080);
  EXPECT_EQ(camera->width(), 4) << "the picture's own size";
  EXPECT_EQ(camera->height(), 2);
  EXPECT_EQ(camera->getPixels32(), colors);
  EXPECT_EQ(camera->texture()->getPixels32(), colors);
  // Frames have to pass before update(), because a camera takes at most one new picture per engine
  // frame and an update in the same frame would prove nothing.
  frames(3);
  camera->update();
  EXPECT_EQ(camera->getPixels32(), colors) << "a still picture stays";
  // A second start of the device stops the first camera.
  std::shared_ptr<engine::DeviceCamera> again = engine::DeviceCamera::start(engine::DeviceCamera::kDefaultDevice, 1080, 1920);
  ASSERT_NE(again, nullptr);
  // The old camera object is still held by this test, so it can be asked after the device has gone
  // to the second one.
  EXPECT_FALSE(camera->isPlaying());
  EXPECT_EQ(again->width(), 4);
}

// Follows three queued frames through start() and update(): the first is taken by start(), the
// second is thrown away for its size, and the third arrives one frame later.
TEST_F(DeviceCameraTest, QueuedFramesComeOnePerFrameAndAFrameThatDoesNotMatchItsSizeIsDropped) {
  auto frames_ = std::make_shared<engine::QueuedFrames>();
  engine::DeviceCamera::removeAllDevices();
  engine::DeviceCamera::addDevice("test", frames_);
  const engine::Color32 a{1, 1, 1, 255}, b{2, 2, 2, 255};
  frames_->push({2, 1, {a, a}});
  // 2 by 2 needs four pixels and two are given.
  frames_->push({2, 2, {b, b}});   // short of pixels
  frames_->push({1, 1, {b}});
  auto camera = engine::DeviceCamera::start("", 1080, 1920);
  ASSERT_NE(camera, nullptr);
  // start() has already taken the first frame; no update() is needed before the pixels can be
  // read.
  EXPECT_EQ(camera->getPixels32(), (std::vector<engine::Color32>{a, a}));
  camera->update();
  // Three were pushed and start() took one. This update() falls in the same engine frame, so it
  // takes none and two remain.
  EXPECT_EQ(frames_->queued(), 2u) << "once a frame";
  frames(1);
  camera->update();
  // The dropped frame used up this frame's turn: the picture stays the 2 by 1 one, and the good
  // frame behind it waits for the next update.
  EXPECT_EQ(camera->width(), 2) << "the bad frame was dropped";
  EXPECT_TRUE(log.containsPart("[DeviceCamera] a frame whose size does not match its pixels was dropped"));
  frames(1);
  camera->update();
  EXPECT_EQ(camera->width(), 1);
  EXPECT_EQ(camera->texture()->width, 1);
  camera->stop();
  // Pushed after stop(): the device has a frame to give, but the stopped camera must keep its last
  // picture, 1 wide.
  frames_->push({2, 1, {a, a}});
  frames(1);
  camera->update();
  EXPECT_EQ(camera->width(), 1) << "stopped";
}

// Replaces the devices with one camera fed from a queue and writes down what the scanner
// broadcasts, so that a test can push a picture and then read which events came and in what order.
class QrScanTest : public HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    frames_ = std::make_shared<engine::QueuedFrames>();
    engine::DeviceCamera::removeAllDevices();
    engine::DeviceCamera::addDevice("test camera", frames_);
    EventMgr::Instance().AddEventListener(
        EventDefine::QR_CODE_SCANNING,
        [this](const ObjectArray& args) {
          // "?" marks an event that came without a text argument, so such an event shows up in the
          // comparison instead of passing as an empty code.
          scanned.push_back(EventArg<std::string>(args, 0).value_or("?"));
          // Whether the quick game is open is noted at the moment of the event; asked later, the
          // answer would already have changed.
          steps.push_back(std::string("QRCodeScanning ") + scanned.back() +
                          (modules().isOpen<QuickGameUI>() ? " with QuickGameUI open" : ""));
        },
        EventSource::UI);
  }

  QRCodeMgr& scanner() { return QRCodeMgr::Instance(); }
  // Gives null for a window that is closed, whether or not the module still exists. Tests that
  // care about destruction ask getModule() directly.
  ScanCodeUI* window() { return modules().isOpen<ScanCodeUI>() ? modules().getModule<ScanCodeUI>() : nullptr; }
  // The type is set before the window opens, so that it is in place for the whole life of the
  // window: 1 for the home hub, 0 for the quick game. Returns nothing because ASSERT_NE needs a
  // void function.
  void openScan(bool fromHome) {
    ScanCodeCmd::inst().SetType(fromHome ? 1 : 0);
    modules().open<ScanCodeUI>();
    ASSERT_NE(window(), nullptr);
  }
  /// Runs until the camera's next frame has been decoded and answered (the log line of the view).
  bool decodedOnce() {
    // The count is taken first, so answers from earlier scans do not end the wait. The limit of 40
    // frames covers two decode periods of 15.
    const std::size_t before = answered();
    return eng().runUntil([&] { return answered() > before; }, 40);
  }
  // Counts over the whole log of the test, not since the last call; each matching line adds one.
  std::size_t answered() const {
    std::size_t n = 0;
    for (const auto& line : log.lines()) n += line.text.starts_with("OnComplete result: ");
    return n;
  }
  void turnTo(engine::ScreenOrientation orientation) {
    // An orientation is requested, not set, so some frames run before anyone looks at the screen's
    // size.
    eng().screen().requestOrientation(orientation);
    frames(10);
  }

  // Shared with the registered device, so a test can push frames while the camera is already
  // running.
  std::shared_ptr<engine::QueuedFrames> frames_;
  std::vector<std::string> scanned;
  // Fed by the event listener above and also by the tests themselves, so events and window changes
  // end up in one sequence.
  std::vector<std::string> steps;
};

TEST_F(QrScanTest, FramesAreDecodedOnAWorkerEvery15thFrameAndTheTextReachesTheListenersOnTheMainThread) {
  scanner().Stop();   // Count from 0
  frames_->push(qrFrame("?code=vesk1203"));
  ASSERT_NE(scanner().StartScan(), nullptr);
  EXPECT_TRUE(scanner().Decoding);
  struct Heard {
    std::string text;
    int count;
    bool onMain;
  };
  std::vector<Heard> heard;
  const std::thread::id main = std::this_thread::get_id();
  scanner().Complete.add([&](const std::string& text) {
    // Count is read inside the handler, since it goes on rising in the frames that follow.
    heard.push_back({text, scanner().Count, std::this_thread::get_id() == main});
  });
  // The first frame stays the camera's picture: each decode reads it anew.
  ASSERT_TRUE(eng().runUntil([&] { return heard.size() == 3; }, 100));
  for (std::size_t i = 0; i < heard.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard[i].text, "?code=vesk1203");
    // The expected counts are 15, 30 and 45.
    EXPECT_EQ(heard[i].count, 15 * static_cast<int>(i + 1)) << "a decode every 15th frame, heard in the next";
    EXPECT_TRUE(heard[i].onMain);
  }

  // Two decodes ending in one frame: the listeners hear once, the text that is in the slot.
  heard.clear();
  scanner().Stop();
  // The threads hold the result slot and not the scanner, as a decode that ends after Stop()
  // would. Both are joined before the next frame runs, so both texts are put within one frame;
  // which one is heard depends on the threads.
  std::thread first([slot = scanner().Result] { slot->put("?code=vesk1"); });
  std::thread second([slot = scanner().Result] { slot->put("?code=vesk2"); });
  first.join();
  second.join();
  frames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].text == "?code=vesk1" || heard[0].text == "?code=vesk2") << heard[0].text;
  // Twenty frames are more than one period of 15, so a scan that was still running would have been
  // heard again.
  frames(20);
  EXPECT_EQ(heard.size(), 1u) << "stopped: nothing decoded, nothing left in the slot";
}

TEST_F(QrScanTest, ATextThatIsNoCardIsAToastAndScanningGoesOn) {
  // The prefix before the digits is "abc", so FindCode returns an empty code for this text.
  frames_->push(qrFrame("https://other.example/?code=abc1203"));
  openScan(true);
  ASSERT_TRUE(decodedOnce());
  EXPECT_EQ(toasts(), std::vector<std::string>{"二维码无效"});
  EXPECT_NE(window(), nullptr);
  EXPECT_TRUE(scanner().Decoding);
  // The queue holds no second frame: the camera keeps its picture, and the next decode reads the
  // same code.
  ASSERT_TRUE(decodedOnce()) << "the same code is read again";
  EXPECT_EQ(answered(), 2u);
  EXPECT_TRUE(log.contains("OnComplete result: https://other.example/?code=abc1203 "));
  // A text without a card code must not reach the listeners of the scanning event; the toast is
  // the whole answer.
  EXPECT_TRUE(scanned.empty());
  EXPECT_NE(window(), nullptr);
}

TEST_F(QrScanTest, ACardScannedFromTheHubLoadsTheMagicCardSceneThenOpensTheQuickGameAfterTheWindowHasGone) {
  logInLocally();
  // A fatal failure inside a helper ends just the helper; this wrapper makes it end the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(openHub());
  // A small scene takes the place of the real one. Its single object is the sign, looked for
  // below, that the scene has been loaded.
  eng().scenes().registerScene(
      sceneNameText(SceneName::MagicCard), [] { engine::createObject("MagicCardRoot"); }, 5);
  frames_->push(qrFrame("https://cards.example/nntcGF?code=vesk1w10101"));
  openScan(true);
  // Each change as the frames see it, in order.
  auto watch = [&] {
    // Notes a change the first time it is seen, as the conditions stay true afterwards. Changes
    // within one frame are noted in the order of the calls below, so the sequence separates steps
    // that fall in different frames.
    auto note = [&](bool now, const std::string& what) {
      if (now && std::find(steps.begin(), steps.end(), what) == steps.end()) steps.push_back(what);
    };
    note(!modules().isOpen<MapUI>(), "MapUI destroyed");
    note(window() == nullptr, "scan window gone");
    // The size is checked along with the orientation, so the step counts once the screen is really
    // wider than high.
    note(eng().screen().orientation() == engine::ScreenOrientation::LandscapeLeft &&
             eng().screen().width() > eng().screen().height(),
         "landscape-left");
    note(eng().find("MagicCardRoot") != nullptr, "MagicCard loaded");
    note(modules().isOpen<QuickGameUI>(), "QuickGameUI");
    return modules().isOpen<QuickGameUI>();
  };
  // At most 600 frames, which is 20 seconds of game time at 30 frames a second.
  ASSERT_TRUE(eng().runUntil(watch, 30 * 20));
  // The fifth entry comes from the fixture's listener. It lacks the "with QuickGameUI open"
  // ending, so the event goes out before the quick game opens.
  const std::vector<std::string> expected{"MapUI destroyed", "scan window gone", "landscape-left",
                                          "MagicCard loaded", "QRCodeScanning 1w10101", "QuickGameUI"};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(modules().getModule<ScanCodeUI>(), nullptr) << "closed with destruction";
  EXPECT_FALSE(scanner().Decoding);
  EXPECT_EQ(scanner().mWebCamTexture, nullptr);
  EXPECT_EQ(scanner().Complete.aliveCount(), 0u);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(QrScanTest, ACardScannedFromTheQuickGameHidesTheBubbleAndOpensANewQuickGameWindow) {
  modules().open<QuickGameUI>();
  // Held weakly: the old window is freed at the end of the frame that closes it, and a new one may take its address.
  core::WeakRef<QuickGameUI> before(modules().getModule<QuickGameUI>());
  ASSERT_NE(before.get(), nullptr);
  DialogueInsMgr::Instance().Show({0, 0, 0}, "苹果", "apple");
  ASSERT_TRUE(DialogueInsMgr::Instance().IsShow);
  frames_->push(qrFrame("?code=vesk1w10101"));
  openScan(false);
  ASSERT_TRUE(decodedOnce());
  EXPECT_EQ(window(), nullptr);
  EXPECT_FALSE(DialogueInsMgr::Instance().IsShow);
  ViewCom::UI_DialoguePop1* bubble = DialogueInsMgr::Instance().UI_DialoguePop();
  // The bubble may already be gone, in which case there is nothing to check.
  if (bubble) EXPECT_FALSE(bubble->visible());
  EXPECT_EQ(steps, std::vector<std::string>{"QRCodeScanning 1w10101 with QuickGameUI open"});
  QuickGameUI* after = modules().getModule<QuickGameUI>();
  ASSERT_NE(after, nullptr);
  // Right after the close the old window may still be in memory, waiting for the end of the frame,
  // so either a dead reference or a disposed window is accepted.
  EXPECT_TRUE(!before.get() || before->isDisposed()) << "the old window is closed with destruction";
  EXPECT_NE(after, before.get()) << "a new window";
  // The old window is freed in these frames; the new one of the same type must outlast that.
  frames(2);
  EXPECT_TRUE(modules().isOpen<QuickGameUI>());
}

TEST_F(QrScanTest, ThePictureIsTurnedForPortraitAndFillsTheScreenInLandscapeLeft) {
  frames_->push(qrFrame("nothing"));
  // In portrait a root of W by H gets a picture H wide and W high, which covers W by H once turned
  // by 90 degrees. LandscapeRight is expected to show no picture.
  const struct {
    engine::ScreenOrientation orientation;
    float rotation;
    bool sidesSwapped;
    bool shown;
  } rows[] = {
      {engine::ScreenOrientation::Portrait, 90, true, true},
      {engine::ScreenOrientation::LandscapeLeft, 0, false, true},
      {engine::ScreenOrientation::LandscapeRight, 0, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.orientation));
    // The screen is turned before the window opens, so each row tests the layout made on opening.
    turnTo(row.orientation);
    openScan(true);
    gui::UILoader* picture = window()->UI_ScanCode->Camera;
    ASSERT_NE(picture, nullptr);
    const gui::UIRoot& root = gui::UIRoot::inst();
    EXPECT_EQ(picture->texture() != nullptr, row.shown);
    if (row.shown) {
      EXPECT_EQ(picture->texture()->native, scanner().mWebCamTexture->texture());
      EXPECT_FLOAT_EQ(picture->rotation(), row.rotation);
      EXPECT_FLOAT_EQ(picture->width(), row.sidesSwapped ? root.height() : root.width());
      EXPECT_FLOAT_EQ(picture->height(), row.sidesSwapped ? root.width() : root.height());
      // Wherever it turns, the picture covers the screen exactly.
      glm::vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
      // The bounds start inside out, so the first corner replaces both. After a turn of 90 degrees
      // the local origin need not be the top left on screen, hence the minimum and maximum over
      // four corners.
      for (const glm::vec2 corner : {glm::vec2{0, 0}, glm::vec2{picture->width(), 0}, glm::vec2{0, picture->height()},
                                     glm::vec2{picture->width(), picture->height()}}) {
        const glm::vec2 p = picture->localToGlobal(corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
      const glm::vec2 stage = root.localToGlobal({root.width(), root.height()});
      EXPECT_NEAR(low.x, 0, 0.5f);
      EXPECT_NEAR(low.y, 0, 0.5f);
      EXPECT_NEAR(high.x, stage.x, 0.5f);
      EXPECT_NEAR(high.y, stage.y, 0.5f);
      if (row.sidesSwapped) EXPECT_FLOAT_EQ(picture->scaleY(), 1);
      else EXPECT_FLOAT_EQ(picture->scaleX(), 1);
    }
    // The window is destroyed and a frame passes, so the next row builds a new one for its own
    // orientation.
    modules().close<ScanCodeUI>(true);
    frames(1);
  }
}

TEST_F(QrScanTest, WithoutACameraTheWindowOpensEmptyAndNothingIsDecoded) {
  engine::DeviceCamera::removeAllDevices();
  openScan(true);
  EXPECT_EQ(scanner().mWebCamTexture, nullptr);
  EXPECT_FALSE(scanner().Decoding);
  EXPECT_EQ(window()->UI_ScanCode->Camera->texture(), nullptr);
  // More than two decode periods, long enough for a scan that had started to give an answer.
  frames(40);
  EXPECT_EQ(answered(), 0u);
  // The close button has to work although no scan was ever started.
  window()->UI_ScanCode->Close->dispatchClick();
  frames(1);
  EXPECT_EQ(modules().getModule<ScanCodeUI>(), nullptr);
}

TEST_F(QrScanTest, ClosingStopsTheScanAndRemovesBothHandlers) {
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey);
    frames_->push(qrFrame("nothing"));
    // Other handlers may already listen to the back key, so the window's own is measured as a
    // difference of one.
    const std::size_t backBefore = KeyBoardBackMgr::Instance().m_callback.aliveCount();
    openScan(true);
    EXPECT_TRUE(scanner().Decoding);
    EXPECT_EQ(scanner().Complete.aliveCount(), 1u);
    EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.aliveCount(), backBefore + 1);
    // The newest living handler is taken as the window's, since the window was opened last;
    // calling it takes the place of a key press.
    if (byBackKey) KeyBoardBackMgr::Instance().m_callback.lastAlive()->operator()();
    else window()->UI_ScanCode->Close->dispatchClick();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(scanner().Decoding);
    EXPECT_EQ(scanner().mWebCamTexture, nullptr);
    // Closing puts the frame counter back to 0, so the next scan begins a full period.
    EXPECT_EQ(scanner().Count, 0);
    EXPECT_EQ(scanner().Complete.size(), 0u);
    EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.aliveCount(), backBefore);
    frames(1);
    EXPECT_EQ(modules().getModule<ScanCodeUI>(), nullptr);
  }
}

}  // namespace
