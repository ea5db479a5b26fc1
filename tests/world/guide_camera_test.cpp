// The guide videos: a seen key answers at once and still eases the music
// down; a first Show stores "camera" before the video starts, plays a kept
// copy without asking the store, or fetches, saves and plays the file;
// the guide ends at the video's end or on CloseBtn, also after a failed
// fetch, and a fetch that arrives after the guide ended plays nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "content/loader/ResourcesLoadManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Settings.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_GuideCamera.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/video/VideoMgr.h"

namespace {

// The text serves both as a kept copy and as the server's reply. The 20000 video further down is
// called a 20 s one, so 500 here is half a second.
constexpr const char* kVideoLine = "SIMVIDEO duration=500 width=32 height=18\n";

// Guide, video, loader and settings are all reached through shared instances. The fixture gives
// them a temp folder as the device's storage and a loopback server as the store, so a test decides
// which of the two holds a video.
class GuideCameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    // The url handed to Show is appended to this root: guide/courseware_recite.mp4 is asked for as
    // /store/guide/courseware_recite.mp4, the path under which replies are registered.
    Vesk::Loader::ResourcesLoadManager::SetAssetRootUrl(server.baseUrl() + "/store/");
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    // panel() dereferences this pointer unchecked. A fatal failure in SetUp keeps the test body
    // from running, so a missing panel is reported here instead of crashing later.
    ASSERT_NE(GuideCameraMgr::Instance().UI_GuideCamera.get(), nullptr);
  }

  ViewCom::UI_GuideCamera& panel() { return *GuideCameraMgr::Instance().UI_GuideCamera.get(); }
  bool shown() { return panel().parent() == UIManager::Instance().top; }
  // Both halves are needed: a request may still wait in the queue while none is running.
  bool loaderIdle() {
    auto& loader = Vesk::Loader::ResourcesLoadManager::Instance();
    return !loader.busy() && loader.queued() == 0;
  }
  // Binary mode keeps the bytes as they were saved, so the result can be compared with the reply
  // exactly. A file that can't be opened gives an empty text, which fails such a comparison.
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// Records what the guide's video shows while it plays: the file VideoMgr was given and whether a frame came.
  void watchVideo() {
    // The url is copied while a frame is being shown because VideoMgr's own url is empty again
    // once the guide has ended. The handler stays registered, so a test that calls this counts one
    // handler left at the end, not zero.
    VideoMgr::Instance().onRendererPerpare.add(
        core::Handler<const std::shared_ptr<engine::Texture>&>([this](const std::shared_ptr<engine::Texture>&) {
          playedUrl = VideoMgr::Instance().url;
          ++framesShown;
        }));
  }

  TempFolder data;
  LoopbackServer server;
  std::string playedUrl;
  int framesShown = 0;
};

TEST_F(GuideCameraTest, IsGuideUntilTheKeyHoldsText) {
  struct Case {
    const char* what;
    const char* stored;   // nullptr: nothing stored
    bool guide;
  };
  const Case cases[] = {
      {"no text stored", nullptr, true},
      {"an empty text", "", true},
      {"shown", "camera", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one key. Deleting it first keeps the nullptr row truly without a value, as
    // opposed to the second row, where a text is stored but empty.
    engine::Settings::deleteKey("WordFillBlank");
    if (c.stored) engine::Settings::setString("WordFillBlank", c.stored);
    EXPECT_EQ(GuideCameraMgr::IsGuide("WordFillBlank"), c.guide);
  }
}

TEST_F(GuideCameraTest, SeenKeyAnswersAtOnceWithoutPanelButStillEasesTheMusicDown) {
  engine::Settings::setString("TranslationWord", "camera");
  // Starting at 0.3 makes the later 0.001 a real change made by Show, although the guide itself is
  // skipped.
  SoundMgr::Instance().PlayBackGround("Effects/English_World", 0.3f);
  auto result = GuideCameraMgr::Instance().Show("TranslationWord", "guide/translation_word.mp4");
  ASSERT_TRUE(result->isDone());
  EXPECT_TRUE(result->value());
  EXPECT_FLOAT_EQ(SoundMgr::Instance().m_CurrentVolume, 0.001f);
  // A panel or request that came late would turn up within these frames.
  frames(10);
  EXPECT_FALSE(shown());
  EXPECT_EQ(server.requests().size(), 0u);
  EXPECT_EQ(engine::Settings::getString("TranslationWord"), "camera");
}

TEST_F(GuideCameraTest, KeptCopyPlaysWithoutRequestAndTheGuideEndsWithTheVideo) {
  // A kept copy lies under the data folder at the same relative path as the url given to Show.
  data.write("guide/word_direct_read.mp4", kVideoLine);
  watchVideo();
  auto result = GuideCameraMgr::Instance().Show("WordDirectRead", "guide/word_direct_read.mp4");
  EXPECT_FLOAT_EQ(SoundMgr::Instance().m_CurrentVolume, 0.001f);
  // Stored before the video has shown a single frame.
  EXPECT_EQ(engine::Settings::getString("WordDirectRead"), "camera");
  EXPECT_EQ(framesShown, 0);
  // No frame has run since Show, so this and the checks around it see only what Show did within
  // the call.
  EXPECT_EQ(VideoMgr::Instance().url, data / "guide/word_direct_read.mp4") << "opened at once, not through the loader";
  EXPECT_TRUE(loaderIdle());
  EXPECT_TRUE(shown());
  EXPECT_EQ(panel().width(), gui::UIRoot::inst().width());
  // Title is a controller, and the page it selects bears the name of the guide's key.
  EXPECT_EQ(panel().Title->selectedPage(), "WordDirectRead");

  ASSERT_TRUE(eng().runUntil([&] { return framesShown > 0; }, 30));
  EXPECT_FALSE(result->isDone());
  EXPECT_EQ(playedUrl, data / "guide/word_direct_read.mp4");
  ASSERT_NE(panel().Camera->texture(), nullptr);
  // The panel displays the video manager's own texture, so the native handles must be the same
  // object, not merely similar pictures.
  EXPECT_EQ(panel().Camera->texture()->native, VideoMgr::Instance().getHeadTexture());

  ASSERT_TRUE(eng().runUntil([&] { return result->isDone(); }, 60));
  EXPECT_TRUE(result->value());
  EXPECT_FALSE(shown());
  EXPECT_EQ(VideoMgr::Instance().url, "") << "the video was stopped";
  // The guide has to take its handlers off again, or the next video played through the shared
  // VideoMgr would still reach a finished guide.
  EXPECT_EQ(VideoMgr::Instance().onPlayComplete.size(), 0u);
  EXPECT_EQ(VideoMgr::Instance().onRendererPerpare.size(), 1u) << "only the test's own handler is left";
  EXPECT_EQ(server.requests().size(), 0u);

  // Seen now: the next Show answers at once.
  EXPECT_TRUE(GuideCameraMgr::Instance().Show("WordDirectRead", "guide/word_direct_read.mp4")->isDone());
  EXPECT_FALSE(shown());
}

TEST_F(GuideCameraTest, MissingCopyIsFetchedSavedAndPlayedFromTheFile) {
  server.reply("GET", "/store/guide/courseware_follow_read.mov", 200, kVideoLine,
               {{"Content-Type", "application/octet-stream"}});
  watchVideo();
  auto result = GuideCameraMgr::Instance().Show("CoursewareFollowRead", "guide/courseware_follow_read.mov");
  ASSERT_TRUE(eng().runUntil([&] { return framesShown > 0; }));
  EXPECT_EQ(server.requestCount("/store/guide/courseware_follow_read.mov"), 1u);
  EXPECT_EQ(read(data / "guide/courseware_follow_read.mov"), kVideoLine);
  // The player is given the saved file's path, not the store address, so saving must be done
  // before playback starts.
  EXPECT_EQ(playedUrl, data / "guide/courseware_follow_read.mov");
  ASSERT_TRUE(eng().runUntil([&] { return result->isDone(); }, 60));
  EXPECT_FALSE(shown());
}

TEST_F(GuideCameraTest, CloseBtnEndsTheGuideAfterAFailedFetchOrDuringTheVideo) {
  struct Case {
    const char* what;
    const char* key;
    const char* url;
    bool kept;   // a copy lies on the device (a 20 s video)
  };
  const Case cases[] = {
      {"failed fetch", "CoursewareRecite", "guide/courseware_recite.mp4", false},
      {"while the video plays", "CoursewareRolePlay", "guide/courseware_roleplay.mp4", true},
  };
  // Only the first row reaches the server; the second finds its file in the data folder.
  server.reply("GET", "/store/guide/courseware_recite.mp4", 404, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 15 frames below last about 0.5 s at 30 frames a second, as long as the shorter video
    // used elsewhere. With 20 s the video can't end by itself, so only the button can finish the
    // guide.
    if (c.kept) data.write(c.url, "SIMVIDEO duration=20000\n");
    auto result = GuideCameraMgr::Instance().Show(c.key, c.url);
    ASSERT_TRUE(eng().runUntil([&] { return loaderIdle(); }));
    frames(15);
    EXPECT_FALSE(result->isDone()) << "waits for the child";
    EXPECT_TRUE(shown());
    // The key is stored even though the fetch failed, so IsGuide answers false for it from now on.
    EXPECT_EQ(engine::Settings::getString(c.key), "camera");
    EXPECT_EQ(VideoMgr::Instance().isPlaying(), c.kept);
    if (!c.kept) {
      EXPECT_FALSE(std::filesystem::exists(data / c.url)) << "nothing saved";
    }

    ASSERT_NE(gui::UIRoot::inst().tapObject(*panel().CloseBtn), nullptr);
    // No frame runs between the tap and this check: the result is completed within the click
    // itself.
    ASSERT_TRUE(result->isDone());
    EXPECT_TRUE(result->value());
    EXPECT_FALSE(shown());
    EXPECT_FALSE(VideoMgr::Instance().isPlaying());
    EXPECT_EQ(VideoMgr::Instance().onPlayComplete.size(), 0u);
    // Zero here, not one, because this test never calls watchVideo.
    EXPECT_EQ(VideoMgr::Instance().onRendererPerpare.size(), 0u);
  }
}

TEST_F(GuideCameraTest, FetchArrivingAfterCloseBtnPlaysNothing) {
  // The 100 ms delay keeps the reply on its way while the button is clicked below.
  server.reply("GET", "/store/guide/quick_word_follow_read.mp4", 200, kVideoLine, {}, std::chrono::milliseconds(100));
  auto result = GuideCameraMgr::Instance().Show("quick_WordFollowRead", "guide/quick_word_follow_read.mp4");
  EXPECT_TRUE(shown());
  panel().CloseBtn->dispatchClick();
  ASSERT_TRUE(result->isDone());
  // The reply has to come in before the checks mean anything; the frames after it give a wrongly
  // started video time to show itself.
  ASSERT_TRUE(eng().runUntil([&] { return loaderIdle(); }));
  frames(15);
  EXPECT_EQ(VideoMgr::Instance().url, "");
  EXPECT_FALSE(VideoMgr::Instance().isPlaying());
  EXPECT_FALSE(shown());
  EXPECT_EQ(VideoMgr::Instance().onPlayComplete.size(), 0u);
}

}  // namespace
