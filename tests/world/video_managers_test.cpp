// The two video-manager singletons: VideoMgr reopens the same url while
// VideoPluginMgr leaves it alone, the seek by fraction waits for the first
// frame (an ordinary seek, never one of 0), the end is reported every
// frame, frames go to the notifications and to the plug-in screen's
// loader, both survive scene loads, and a plug-in screen whose panel is not
// the expected UI still plays without crashing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/Paths.h"
#include "platform/core/Handler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"
#include "ui/ViewCom/UI_PluginCom.h"
#include "ui/ViewCom/UI_PluginImage.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/VideoFixture.h"
#include "world/video/VideoMgr.h"
#include "world/video/VideoPluginMgr.h"

namespace {

using engine::VideoEvent;

// The closing slash matters: picture addresses are this text with the relative path put straight
// behind it, and an empty path gives exactly this text.
constexpr const char* kStore = "http://store.test/res/";

class VideoManagersTest : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    // The UI package and its bindings have to be in place before a test first touches
    // VideoPluginMgr, because its screen is built when the singleton is made.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    Vesk::Loader::ResourcesLoadManager::SetAssetRootUrl(kStore);
    eng().scenes().registerScene("Next", [] { engine::createObject("NextRoot"); });
  }

  // The singleton is made on first use, so a subclass can still change the assets before that. The
  // player's events are watched once only, however often a test calls this.
  VideoMgr& manager() {
    VideoMgr& mgr = VideoMgr::Instance();
    if (!watched) {
      watch(*mgr.mediaPlayer.get());
      watched = true;
    }
    return mgr;
  }
  // Shares the flag with manager(), so only the manager used first is watched. A test that needs
  // both gets the second through Instance().
  VideoPluginMgr& plugin() {
    VideoPluginMgr& mgr = VideoPluginMgr::Instance();
    if (!watched) {
      watch(*mgr.mediaPlayer.get());
      watched = true;
    }
    return mgr;
  }
  gui::UILoader* loader() {
    // Each link can be missing, as when the screen has no UI_PluginImage, and the result is then
    // null. The call makes the manager if there is none yet.
    auto* image = VideoPluginMgr::Instance().m_PluginImage.get();
    return image && image->Plugin ? image->Plugin->Loader : nullptr;
  }

  bool watched = false;
};

// ---- VideoMgr ----

TEST_F(VideoManagersTest, VideoMgrLivesOnObjectsOfItsOwnThatSurviveSceneLoads) {
  VideoMgr& mgr = manager();
  EXPECT_EQ(mgr.sceneObject().name(), "VideoMgr");
  ASSERT_TRUE(mgr.mediaPlayer);
  ASSERT_TRUE(mgr.display);
  EXPECT_EQ(mgr.mediaPlayer->sceneObject().name(), "MediaPlayerMem");
  EXPECT_EQ(mgr.display->sceneObject().name(), "IMGUIMem");
  EXPECT_EQ(mgr.display->player(), mgr.mediaPlayer.get());
  EXPECT_TRUE(mgr.mediaPlayer->autoStart());
  EXPECT_TRUE(mgr.mediaPlayer->autoOpen());

  mgr.Play(full(video("a.mp4", 8000)), 0, false, false);
  // The first frame appears in the third update after Play, at time 0. After that each update
  // moves the video on by 250 ms, and the times expected in these tests are counted that way.
  frames(3);
  eng().scenes().loadScene("Next");
  frames(2);
  core::WeakRef<VideoMgr> kept(&mgr);
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept->mediaPlayer);
  ASSERT_TRUE(kept->display);
  EXPECT_TRUE(kept->isPlaying()) << "the video plays on through the load";
  EXPECT_EQ(&VideoMgr::Instance(), kept.get());
}

TEST_F(VideoManagersTest, VideoMgrReopensTheSameUrlAndSetsTheSoundByIsMute) {
  VideoMgr& mgr = manager();
  const std::string a = full(video("a.mp4", 8000));
  mgr.Play(a, 0, false, true);
  EXPECT_EQ(mgr.url, a);
  EXPECT_TRUE(mgr.mediaPlayer->muted());
  frames(5);
  // Three updates to the first frame and two more of 250 ms give 500.
  EXPECT_EQ(mgr.CurrentTimeMs(), 500);

  mgr.Play(a, 0, true, false);
  EXPECT_EQ(count(VideoEvent::Closed), 1) << "reopened";
  EXPECT_FALSE(mgr.mediaPlayer->muted());
  EXPECT_TRUE(mgr.isLoop());
  frames(3);
  // Three updates after the second Play the video is at its first frame again. Had it gone on
  // without being reopened, the time would be above 500.
  EXPECT_EQ(mgr.CurrentTimeMs(), 0);
  EXPECT_EQ(count(VideoEvent::Prepared), 2);
}

TEST_F(VideoManagersTest, PreviewOpensWithoutKeepingTheUrlOrTouchingTheSound) {
  VideoMgr& mgr = manager();
  mgr.Play(full(video("a.mp4", 8000)), 0, false, true);
  frames(3);
  mgr.Preview(full(video("b.mp4", 8000)), 0, true);
  // The kept url and the player's path now differ: Preview opens b.mp4 in the player but leaves
  // the manager's url on a.mp4 and the sound muted as Play had set it.
  EXPECT_EQ(mgr.url, full("a.mp4"));
  EXPECT_TRUE(mgr.mediaPlayer->muted());
  EXPECT_EQ(mgr.mediaPlayer->path(), full("b.mp4"));
}

TEST_F(VideoManagersTest, TheManagersSeekByFractionAtTheFirstFrameWithAnOrdinarySeekAndNeverToZero) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path, double seek)> play;
    std::function<double()> kept;
    std::function<engine::VideoPlayer&()> player;
    std::function<void()> close;
  };
  // The two managers have different types and different Play arguments, so each case wraps the
  // calls. The singleton is looked up inside every call and not stored in the case.
  std::vector<Case> cases = {
      {"VideoMgr", [](const std::string& p, double s) { VideoMgr::Instance().Play(p, s, false, false); },
       [] { return VideoMgr::Instance().seekPercentage; }, []() -> engine::VideoPlayer& { return *VideoMgr::Instance().mediaPlayer.get(); },
       [] { VideoMgr::Instance().CloseVideo(); }},
      {"VideoPluginMgr", [](const std::string& p, double s) { VideoPluginMgr::Instance().Play(p, s, false); },
       [] { return VideoPluginMgr::Instance().seekPercentage; },
       []() -> engine::VideoPlayer& { return *VideoPluginMgr::Instance().mediaPlayer.get(); },
       [] { VideoPluginMgr::Instance().CloseVideo(); }},
  };
  const std::string ten = full(video("ten.mp4", 10000));
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases count events in the same list, so the first manager's finished seek has to be
    // cleared before the second one is tested.
    events.clear();
    watch(c.player());
    c.play(ten, 0.5);
    EXPECT_EQ(c.kept(), 0.5);
    frames(3);   // the first frame: the seek is asked for, to land in the next update
    EXPECT_EQ(c.kept(), 0);
    EXPECT_TRUE(c.player().isSeeking());
    EXPECT_EQ(c.player().currentTimeMs(), 0);
    frames(1);
    // Half of 10000 ms. The four updates that follow add 250 ms each and reach 6000, so the video
    // plays on from where the seek landed.
    EXPECT_EQ(c.player().currentTimeMs(), 5000);
    frames(4);
    EXPECT_EQ(c.player().currentTimeMs(), 6000);
    EXPECT_EQ(count(VideoEvent::FinishedSeeking), 1) << "sought once";

    // Reopened with a seek of 0: no seek at all.
    c.close();
    // The file was closed just before, which VideoPluginMgr needs, as it ignores a Play of the url
    // it has open. With no seek, six updates give three steps after the first frame, or 750 ms.
    c.play(ten, 0);
    frames(6);
    EXPECT_EQ(count(VideoEvent::FinishedSeeking), 1);
    EXPECT_EQ(c.player().currentTimeMs(), 750);
  }
}

TEST_F(VideoManagersTest, ASeekAskedForWhileAnotherIsInProgressWaitsForTheNextFrame) {
  VideoMgr& mgr = manager();
  mgr.Play(full(video("ten.mp4", 10000)), 0, false, false);
  frames(3);
  // While paused the time changes only through seeks, so the 2000 and 8000 below are exact.
  mgr.Pause();
  mgr.SeekFastPercentage(0.2);
  EXPECT_EQ(mgr.seekPercentage, 0) << "loaded: asked for at once";
  // Only one seek can wait. The fraction stays in seekPercentage until a frame arrives with no
  // seek running, and it is set to 0 as soon as that seek has been asked for.
  mgr.SeekFastPercentage(0.8);
  EXPECT_EQ(mgr.seekPercentage, 0.8) << "a seek is in progress: kept";
  frames(1);   // the first seek lands; the frame handler then asks for the kept one
  EXPECT_EQ(mgr.CurrentTimeMs(), 2000);
  EXPECT_EQ(mgr.seekPercentage, 0);
  frames(1);
  EXPECT_EQ(mgr.CurrentTimeMs(), 8000);
}

TEST_F(VideoManagersTest, VideoMgrReportsTheTimeEveryFrameAndTheEndInEveryFrameUntilStoppedOrMoved) {
  VideoMgr& mgr = manager();
  std::vector<std::pair<double, double>> times;
  int completes = 0;
  int stops = 0;
  mgr.UpdateCurrentTime = [&](double current, double duration) { times.emplace_back(current, duration); };
  mgr.onPlayComplete.add([&] { ++completes; });
  mgr.stopPlay = [&] { ++stops; };

  frames(2);
  EXPECT_EQ(times.size(), 2u) << "reported while the player exists, also with nothing open";
  EXPECT_EQ(completes, 0) << "no duration: no end";
  mgr.Play(full(video("one.mp4", 1000)), 0, false, false);
  // Three updates to the first frame and three steps of 250 ms reach 750 of 1000, one step short
  // of the end.
  frames(3 + 3);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(times.back(), std::make_pair(750.0, 1000.0));
  frames(1);
  EXPECT_TRUE(mgr.isFinished());
  frames(2);
  EXPECT_GE(completes, 2) << "in every frame at the end";
  // The count is taken when the end has surely been reached, so one more update must add exactly
  // one report.
  const int atEnd = completes;
  frames(1);
  EXPECT_EQ(completes, atEnd + 1);

  // Moving back to 500 ms stops the reports. The video then needs Play() to run on, and two steps
  // of 250 ms bring it to the end a second time.
  mgr.SeekFastPercentage(0.5);
  frames(2);
  EXPECT_EQ(completes, atEnd + 1) << "moved off the end";
  mgr.Play();
  frames(3);
  frames(2);
  EXPECT_GT(completes, atEnd + 1) << "at the end again";

  mgr.Stop();
  // Stop tells the listener and empties the url, and without an open video the end is no longer
  // reported.
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(mgr.url, "");
  const int stopped = completes;
  frames(3);
  EXPECT_EQ(completes, stopped);
}

TEST_F(VideoManagersTest, ALoopingVideoNeverCompletes) {
  VideoMgr& mgr = manager();
  int completes = 0;
  mgr.onPlayComplete.add([&] { ++completes; });
  mgr.Play(full(video("one.mp4", 1000)), 0, true, false);
  // Twelve updates after the first frame are 3000 ms, three times the length of the video, so it
  // has passed its end repeatedly.
  frames(3 + 12);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(mgr.isFinished());
  EXPECT_TRUE(mgr.isPlaying());
}

TEST_F(VideoManagersTest, MuteAndPauseActOnlyOnALoadedVideo) {
  VideoMgr& mgr = manager();
  mgr.IsMuteAudio(true);
  EXPECT_FALSE(mgr.mediaPlayer->muted()) << "nothing loaded: no effect";
  mgr.Pause();
  mgr.SeekFastPercentage(0.4);
  // A seek without a loaded video is not lost like the mute and the pause. It is kept for the
  // first frame of the next one.
  EXPECT_EQ(mgr.seekPercentage, 0.4);

  mgr.Play(full("missing.mp4"), 0, false, false);
  // A file that can't be opened leaves the manager unloaded, so muting still has no effect and
  // there is no picture to hand out.
  frames(5);
  EXPECT_FALSE(mgr.isLoaded());
  mgr.IsMuteAudio(true);
  EXPECT_FALSE(mgr.mediaPlayer->muted());
  EXPECT_EQ(mgr.getHeadTexture(), nullptr);

  mgr.Play(full(video("a.mp4", 4000)), 0, false, false);
  frames(3);
  mgr.IsMuteAudio(true);
  EXPECT_TRUE(mgr.mediaPlayer->muted());
  mgr.Pause();
  EXPECT_TRUE(mgr.isPaused());
  EXPECT_TRUE(log.contains("[VideoMgr] Pause"));
}

TEST_F(VideoManagersTest, FramesReachTheNotificationAndCloseVideoStopsWithoutTellingAnyone) {
  VideoMgr& mgr = manager();
  std::vector<std::shared_ptr<engine::Texture>> handed;
  int stops = 0;
  mgr.onRendererPerpare.add([&](const std::shared_ptr<engine::Texture>& t) { handed.push_back(t); });
  mgr.stopPlay = [&] { ++stops; };
  mgr.Play(full(video("a.mp4", 4000)), 0, false, false);
  frames(3 + 2);
  // The third, fourth and fifth updates each bring a frame, the first of them at time 0.
  ASSERT_EQ(handed.size(), 3u) << "each frame from the first on";
  EXPECT_EQ(handed.back(), mgr.getHeadTexture());

  mgr.CloseVideo();
  // Here CloseVideo differs from Stop: the url is emptied and the video unloaded in the same way,
  // but stopPlay is not called.
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(mgr.url, "");
  EXPECT_FALSE(mgr.isLoaded());
  frames(2);
  EXPECT_EQ(handed.size(), 3u);
}

/// A user of the video events with handlers bound to itself, as a guide screen has.
struct VideoWatcher : engine::Component {
  // Counted per watcher object, so the test can tell a handler that was removed from a video that
  // has stopped giving frames.
  int frames = 0;
  int completes = 0;
  void onFrame(const std::shared_ptr<engine::Texture>&) { ++frames; }
  void onComplete() { ++completes; }
};

TEST_F(VideoManagersTest, EachUserAddsAndRemovesItsOwnHandlersAndOneMayLeaveWhileCalled) {
  VideoMgr& mgr = manager();
  auto& watcher = eng().createObject("watcher").addComponent<VideoWatcher>();
  using FrameHandler = core::Handler<const std::shared_ptr<engine::Texture>&>;
  // A handler bound to an object and a method can be built again later and compares equal to this
  // one. That is how it is removed below without having been stored.
  mgr.onRendererPerpare.add(FrameHandler::bind(&watcher, &VideoWatcher::onFrame));
  mgr.onPlayComplete.add(core::Handler<>::bind(&watcher, &VideoWatcher::onComplete));
  int others = 0;
  mgr.onRendererPerpare.add([&](const std::shared_ptr<engine::Texture>&) { ++others; });
  // A handler that takes itself off at its first call; the rest of that call still runs.
  int once = 0;
  // The handler needs itself for the removal, so it lives behind a shared pointer and is filled in
  // afterwards. The capture is weak, because a strong one would make the handler keep itself
  // alive.
  auto leaving = std::make_shared<core::Handler<>>();
  *leaving = core::Handler<>([&mgr, &once, weak = std::weak_ptr<core::Handler<>>(leaving)] {
    ++once;
    if (auto self = weak.lock()) mgr.onPlayComplete.removeAll(*self);
  });
  mgr.onPlayComplete.add(*leaving);
  int afterLeaving = 0;
  // Added after the one that leaves, so it would be the one skipped if a removal during the call
  // upset the rest of the list.
  mgr.onPlayComplete.add([&] { ++afterLeaving; });

  mgr.Play(full(video("a.mp4", 1000)), 0, false, false);
  frames(3 + 2);
  EXPECT_EQ(watcher.frames, others) << "every handler sees every frame";
  EXPECT_GT(others, 0);
  frames(4);
  ASSERT_GE(watcher.completes, 2);
  EXPECT_EQ(once, 1) << "off the list from its first call";
  EXPECT_EQ(afterLeaving, watcher.completes) << "the handler after it was still called that time";

  mgr.onRendererPerpare.removeAll(FrameHandler::bind(&watcher, &VideoWatcher::onFrame));
  const int seen = watcher.frames;
  // The video stands at its end, so it is moved back and started again to make new frames. They
  // must reach the remaining handler only.
  mgr.SeekFastPercentage(0.2);
  mgr.Play();
  frames(3);
  EXPECT_EQ(watcher.frames, seen) << "removed by an equal handler";
  // Both counts were equal before the removal, so the other handler being ahead shows that frames
  // did come in the meantime.
  EXPECT_GT(others, seen) << "the other handler stays";

  const int completes = afterLeaving;
  eng().destroy(watcher.sceneObject());
  frames(30);   // back at the end
  EXPECT_GT(afterLeaving, completes);
  // Three handlers were added: one took itself off and one belongs to the destroyed watcher, so
  // only the last is alive.
  EXPECT_EQ(mgr.onPlayComplete.aliveCount(), 1u) << "a handler of a destroyed user is skipped";
}

TEST_F(VideoManagersTest, DestoryTakesDownTheManagersObjectsAndTheNextUseMakesThemAgain) {
  VideoMgr& mgr = manager();
  // Weak references turn false when their object goes, so they can be tested after the manager and
  // its objects have been destroyed.
  core::WeakRef<engine::VideoPlayer> player = mgr.mediaPlayer;
  core::WeakRef<engine::VideoDisplay> display = mgr.display;
  core::WeakRef<VideoMgr> old(&mgr);
  VideoPluginMgr& other = VideoPluginMgr::Instance();
  mgr.destory();
  // The objects are checked only after a frame has run, not straight after the call.
  frames(1);
  EXPECT_FALSE(player);
  EXPECT_FALSE(display);
  EXPECT_FALSE(old);
  EXPECT_TRUE(core::WeakRef<VideoPluginMgr>(&other)) << "the other manager's root is its own";
  VideoMgr& again = VideoMgr::Instance();
  EXPECT_TRUE(again.mediaPlayer);
  EXPECT_EQ(again.url, "");
}

// ---- VideoPluginMgr ----

TEST_F(VideoManagersTest, ThePluginScreenIsMadeInactiveFromItsTemplateAndSurvivesSceneLoads) {
  VideoPluginMgr& mgr = plugin();
  // Both managers' root objects have the same name, so the test compares the objects themselves to
  // tell them apart.
  EXPECT_EQ(mgr.sceneObject().name(), "VideoMgr");
  EXPECT_NE(&mgr.sceneObject(), &VideoMgr::Instance().sceneObject()) << "each singleton has its own root";
  ASSERT_TRUE(mgr.pluginScreenGroup);
  EXPECT_EQ(mgr.pluginScreenGroup->name(), "PluginScreenGroup");
  EXPECT_FALSE(mgr.pluginScreenGroup->activeSelf());
  ASSERT_TRUE(mgr.m_PluginImage);
  ASSERT_NE(loader(), nullptr);
  EXPECT_EQ(loader()->rotation(), 0);
  auto* panel = mgr.pluginScreenGroup->getComponent<gui::UIPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->ui(), mgr.m_PluginImage.get());
  EXPECT_FALSE(mgr.m_PluginImage->visible());

  mgr.EnableScreen();
  EXPECT_TRUE(mgr.pluginScreenGroup->activeSelf());
  EXPECT_TRUE(mgr.m_PluginImage->visible());
  // Turning the screen on a second time must leave it on, so the call does not act as a switch.
  mgr.EnableScreen();
  EXPECT_TRUE(mgr.pluginScreenGroup->activeSelf());

  eng().scenes().loadScene("Next");
  frames(2);
  core::WeakRef<VideoPluginMgr> kept(&mgr);
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept->pluginScreenGroup);
  ASSERT_TRUE(kept->m_PluginImage);
  ASSERT_TRUE(kept->mediaPlayer);
  kept->DisableScreen();
  EXPECT_FALSE(kept->pluginScreenGroup->activeSelf());
  EXPECT_FALSE(kept->m_PluginImage->visible());
}

TEST_F(VideoManagersTest, SetImagePointsTheLoaderBelowTheContentStoreAndTheEmptyTextAtItsRoot) {
  VideoPluginMgr& mgr = plugin();
  mgr.SetImage(std::string("pics/cat.png"));
  EXPECT_EQ(loader()->url(), std::string(kStore) + "pics/cat.png");
  mgr.SetImage("pics/dog.png", std::vector<std::string>{"mark"});
  // The overload with marks must give the same address as the one without them.
  EXPECT_EQ(loader()->url(), std::string(kStore) + "pics/dog.png") << "the marks are not used";
  mgr.SetImage(std::string());
  EXPECT_EQ(loader()->url(), kStore);
}

TEST_F(VideoManagersTest, VideoPluginMgrIgnoresTheUrlAlreadyOpenAndShowsItsFramesInTheLoader) {
  VideoPluginMgr& mgr = plugin();
  std::vector<std::shared_ptr<engine::Texture>> handed;
  mgr.onRendererComplete = [&](const std::shared_ptr<engine::Texture>& t) { handed.push_back(t); };
  mgr.SetImage(std::string("pics/cat.png"));

  const std::string a = full(video("a.mp4", 8000));
  mgr.Play(a, 0, false);
  EXPECT_EQ(mgr.url, a);
  frames(3 + 2);
  ASSERT_NE(loader()->texture(), nullptr);
  // The loader's texture is a wrapper around the player's own picture, so the two are compared
  // through native.
  EXPECT_EQ(loader()->texture()->native, mgr.getHeadTexture());
  EXPECT_EQ(loader()->url(), "") << "the still picture gave way to the video";
  EXPECT_EQ(handed.size(), 3u);
  // Holding the wrapper keeps it alive, so equal pointers after the next frame mean the same
  // wrapper and not a new one at the same address.
  const auto shown = loader()->texture();
  frames(1);
  EXPECT_EQ(loader()->texture(), shown) << "the frame is refreshed in place, not wrapped anew";

  // Both the seek and the loop flag differ from the first Play. Neither is taken over, and the
  // time goes on to 750 after six updates in all.
  mgr.Play(a, 0.5, true);
  EXPECT_EQ(count(VideoEvent::Closed), 0) << "the same url: nothing";
  EXPECT_FALSE(mgr.isLoop());
  EXPECT_EQ(mgr.seekPercentage, 0);
  EXPECT_EQ(mgr.CurrentTimeMs(), 750);
}

TEST_F(VideoManagersTest, VideoPluginMgrReportsPlayOverEveryFrameAndStopTellsItsListener) {
  VideoPluginMgr& mgr = plugin();
  std::vector<bool> over;
  int stops = 0;
  mgr.playOver = [&](bool done) { over.push_back(done); };
  mgr.stopPlay = [&] { ++stops; };
  mgr.Play(full(video("one.mp4", 1000)), 0, false);
  frames(3 + 3);
  // The listener is called in frames before the end as well, with false, so the list is not empty
  // here.
  EXPECT_FALSE(over.back());
  EXPECT_FALSE(mgr.isFinished());
  frames(1);
  frames(2);
  EXPECT_TRUE(mgr.isFinished());
  EXPECT_TRUE(over.back());
  EXPECT_TRUE(over[over.size() - 2]) << "in every frame at the end";

  mgr.Stop();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(mgr.url, "");
  EXPECT_FALSE(mgr.isLoaded());
  frames(1);
  EXPECT_FALSE(over.back()) << "nothing open is not a video that is over";
  mgr.Play(full("one.mp4"), 0, false);
  // Stop emptied the url, so the check for a url already open no longer holds this file back.
  EXPECT_EQ(mgr.url, full("one.mp4")) << "after Stop the same url opens again";
}

// A panel whose UI is another item: the screen cannot show anything, but
// nothing breaks and the player and its notifications go on.
class PluginScreenWithoutImageTest : public VideoManagersTest {
 protected:
  void SetUp() override {
    // The order matters: the base set-up needs the real assets, while the manager, made only when
    // the test first uses it, must find the template written here. That template names PluginCom,
    // which is not the UI the manager expects.
    VideoManagersTest::SetUp();   // the real package is loaded from the real assets first
    assets.write("Prefabs/PluginScreenGroup.json",
                 R"({"name": "PluginScreenGroup", "uiPanel": {"package": "ViewCom", "component": "PluginCom"}})");
    core::Paths::setAssetsRoot(assets.path());
  }
  void TearDown() override {
    // The assets root is put back before the base class cleans up. The folder itself is a member
    // and outlives this call.
    core::Paths::setAssetsRoot("");
    VideoManagersTest::TearDown();
  }

  TempFolder assets;
};

TEST_F(PluginScreenWithoutImageTest, PlaysOnAndReportsThatNothingCanBeShown) {
  VideoPluginMgr& mgr = plugin();
  EXPECT_FALSE(mgr.m_PluginImage);
  ASSERT_TRUE(mgr.pluginScreenGroup);
  EXPECT_FALSE(mgr.pluginScreenGroup->activeSelf());
  const std::string noScreen = "[VideoPluginMgr] the screen has no UI_PluginImage: nothing can be shown";
  EXPECT_EQ(log.count(noScreen), 1u) << "said when the screen is made";

  int handed = 0;
  mgr.onRendererComplete = [&](const std::shared_ptr<engine::Texture>&) { ++handed; };
  mgr.EnableScreen();
  mgr.Play(full(video("ten.mp4", 10000)), 0.5, false);
  frames(3 + 3);
  // The third to sixth updates each hand over a frame, although there is no loader to show it.
  EXPECT_EQ(handed, 4);
  // The seek to 5000 is asked for at the first frame and lands in the fourth update, and two more
  // steps of 250 ms give 5500.
  EXPECT_EQ(mgr.CurrentTimeMs(), 5500) << "the kept seek is still done";
  EXPECT_EQ(log.count(noScreen), 2u) << "the frame handler says it once per video, not every frame";

  mgr.SetImage(std::string("pics/cat.png"));
  // Each SetImage reports the missing screen for itself, on top of the message at creation and the
  // one for the video.
  EXPECT_EQ(log.count(noScreen), 3u);
}

TEST_F(PluginScreenWithoutImageTest, AMissingTemplateLeavesNoScreenAndThePlayerStillWorks) {
  // Must come before the first use of the manager, which looks for its template when it is made.
  core::Paths::setAssetsRoot(data.path());   // no Prefabs here
  VideoPluginMgr& mgr = plugin();
  EXPECT_FALSE(mgr.pluginScreenGroup);
  EXPECT_TRUE(log.contains("[VideoPluginMgr] Prefabs/PluginScreenGroup is missing"));
  // Without a screen object both calls have nothing to switch and must simply return. The video
  // below then plays as usual.
  mgr.EnableScreen();
  mgr.DisableScreen();
  mgr.Play(full(video("a.mp4", 4000)), 0, false);
  frames(3);
  EXPECT_TRUE(mgr.isPlaying());
}

}  // namespace
