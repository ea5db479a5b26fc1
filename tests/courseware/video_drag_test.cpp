// The video behaviours when the child drags the timeline onto a video: the
// file and full-screen videos open paused at the dragged point and stay
// there until the timeline plays, while a screen video in the 3D scene
// plays on a drag; and each player is asked to open the element's video
// unless it shows exactly that path (a player showing "myfilm.mp4" does
// not show "film.mp4"). Frames are 1/30 s: 60 frames are two seconds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BehaviorPlayer.h"
#include "courseware/CoursewareBehavior.h"
#include "courseware/behaviours/ScreenMediaBehaviors.h"
#include "courseware/behaviours/VideoBehaviors.h"
#include "courseware/elements/MediaElements.h"
#include "courseware/elements/PropsElement.h"
#include "platform/core/Handler.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/Video.h"
#include "world/video/VideoMgr.h"
#include "world/video/VideoPluginMgr.h"

namespace {

using courseware_test::Player;

constexpr int kTwoSeconds = 60;
enum KindIndex : std::size_t { kFile, kFullScreen, kScreen };   // the order of VideoDragTest::kinds()

/// What a row needs of the player its behaviour drives.
struct Shown {
  engine::VideoPlayer* media = nullptr;
  std::string url;   // the path the player keeps
};

class VideoDragTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    data.write("media/clip.mp4", "SIMVIDEO duration=10000\n");
    data.write("film.mp4", "SIMVIDEO duration=8000\n");
    data.write("myfilm.mp4", "SIMVIDEO duration=6000\n");
  }

  /// A prop "tv" whose part "Screen" has a renderer and a Video.
  std::unique_ptr<PropsElement> makeTv() {
    auto tv = std::make_unique<PropsElement>(std::string("tv"));
    engine::SceneObject& root = engine::createObject("TV");
    engine::SceneObject& screen = engine::createObject("Screen");
    screen.transform().setParent(&root.transform());
    screen.setTag("Screen");
    screen.addComponent<engine::MeshRenderer>().materials().push_back(std::make_shared<engine::Material>());
    screen.addComponent<Video>();
    tv->SetSceneObject(&root);
    return tv;
  }
  static Video* VideoOf(PropsElement& tv) { return tv.FindChild("Screen")->sceneObject().getComponent<Video>(); }

  static bool ScreenOn() {
    engine::SceneObject* group = VideoPluginMgr::Instance().pluginScreenGroup.get();
    return group && group->activeSelf();
  }

  /// One behaviour type on its player: how to make it and what its player shows.
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<CoursewareBehavior>(VideoElement*, PropsElement* tv)> make;
    std::function<Shown(PropsElement& tv)> shown;
    /// Puts `relative` on the player as something else had (the path form the player keeps).
    std::function<void(PropsElement& tv, const std::string& relative)> showOther;
  };

  std::vector<Kind> kinds() const {
    const std::string root = data.path() + "/";
    return {
        {"file video (32)",
         [](VideoElement* clip, PropsElement*) { return std::make_unique<PlayVideoFileBehavior>(10, 30, clip); },
         [](PropsElement&) { return Shown{VideoMgr::Instance().mediaPlayer.get(), VideoMgr::Instance().url}; },
         [root](PropsElement&, const std::string& relative) {
           VideoMgr::Instance().Play(root + relative, 0, false, false);
         }},
        {"full-screen video (34)",
         [](VideoElement* clip, PropsElement*) {
           return std::make_unique<FullScreenVideoBehavior>(10, 30, clip, std::vector<ObjectElement*>{});
         },
         [](PropsElement&) {
           return Shown{VideoPluginMgr::Instance().mediaPlayer.get(), VideoPluginMgr::Instance().url};
         },
         [root](PropsElement&, const std::string& relative) {
           VideoPluginMgr::Instance().Play(root + relative, 0, false);
         }},
        {"screen video (33)",
         [](VideoElement* clip, PropsElement* tv) {
           auto behavior = std::make_unique<ScreenVideoBehavior>(10, 30, clip, "tv", "Screen");
           behavior->SetElements({tv});
           return behavior;
         },
         [](PropsElement& tv) { return Shown{VideoOf(tv)->mediaPlayer.get(), VideoOf(tv)->url}; },
         [](PropsElement& tv, const std::string& relative) { VideoOf(tv)->Play(relative, 0, false); }},
    };
  }

  TempFolder data;
};

/// Counts the files a media player finished opening.
std::shared_ptr<int> CountOpens(engine::VideoPlayer* player) {
  auto count = std::make_shared<int>(0);
  EXPECT_NE(player, nullptr);
  if (player)
    player->events.add(core::Handler<engine::VideoPlayer&, engine::VideoEvent>(
        [count](engine::VideoPlayer&, engine::VideoEvent e) {
          if (e == engine::VideoEvent::Prepared) ++*count;
        }));
  return count;
}

// A drag onto frame 20 of a range 10..30 is half way: 5 s into the 10 s clip.
TEST_F(VideoDragTest, ADragOpensTheFileAndFullScreenVideosPausedAtTheirPointAndTheScreenVideoPlays) {
  struct Row {
    std::size_t kind;
    bool playsOnDrag;
    bool playAtOnce;   // the timeline plays before the player has finished opening
  };
  const Row rows[] = {{kFile, false, false}, {kFullScreen, false, false}, {kScreen, true, false},
                      {kFile, false, true}, {kFullScreen, false, true}};
  for (const Row& row : rows) {
    const Kind kind = kinds()[row.kind];
    SCOPED_TRACE(std::string(kind.name) + (row.playAtOnce ? ", played at once" : ""));
    auto tv = makeTv();
    VideoElement clip("clip", "media/clip.mp4");
    {
      Player player;
      player.Add(kind.make(&clip, tv.get()));
      player.Refresh(RefreshState::Drag, 20);
      if (row.playAtOnce) {
        player.Refresh(RefreshState::Play, 21);
        frames(kTwoSeconds);
        const Shown shown = kind.shown(*tv);
        ASSERT_NE(shown.media, nullptr);
        EXPECT_TRUE(shown.media->isPlaying()) << "a playing refresh starts it once it is ready";
        EXPECT_GT(shown.media->currentTimeMs(), 5000) << "from the dragged point on";
        player.Refresh(RefreshState::Drag, 5);   // back before the range: stopped
        continue;
      }
      frames(kTwoSeconds);
      Shown shown = kind.shown(*tv);
      ASSERT_NE(shown.media, nullptr);
      if (row.playsOnDrag) {
        EXPECT_TRUE(shown.media->isPlaying()) << "the screen video plays on a drag";
        player.Refresh(RefreshState::Drag, 5);
        continue;
      }
      EXPECT_TRUE(shown.media->isPaused());
      EXPECT_NEAR(shown.media->currentTimeMs(), 5000, 1) << "still at the dragged point two seconds later";
      if (row.kind == kFullScreen) {
        EXPECT_TRUE(ScreenOn());
      }

      player.Refresh(RefreshState::Play, 21);
      frames(3);
      shown = kind.shown(*tv);
      EXPECT_TRUE(shown.media->isPlaying()) << "the timeline playing starts it";
      EXPECT_GT(shown.media->currentTimeMs(), 5000);
      player.Refresh(RefreshState::Drag, 5);
    }
    frames(1);
  }
}

// Each player keeps the path it was given; the behaviour compares it with
// the element's path in the same form, exactly.
TEST_F(VideoDragTest, APlayerShowingAPathThatOnlyEndsWithTheElementsIsAskedToOpenTheElementsVideo) {
  const std::string root = data.path() + "/";
  const std::string expected[] = {root + "film.mp4", root + "film.mp4", "film.mp4"};
  const auto all = kinds();
  for (std::size_t k = 0; k < all.size(); ++k) {
    const Kind& kind = all[k];
    SCOPED_TRACE(kind.name);
    auto tv = makeTv();
    VideoElement film("film", "film.mp4");
    {
      Player player;
      player.Add(kind.make(&film, tv.get()));
      std::shared_ptr<int> opens = CountOpens(kind.shown(*tv).media);
      kind.showOther(*tv, "myfilm.mp4");
      frames(3);
      ASSERT_EQ(*opens, 1);

      player.Refresh(RefreshState::Play, 12);
      frames(3);
      EXPECT_EQ(kind.shown(*tv).url, expected[k]);
      EXPECT_EQ(*opens, 2) << "\"myfilm.mp4\" is not \"film.mp4\"";
      player.Refresh(RefreshState::Play, 13);
      frames(3);
      EXPECT_EQ(*opens, 2) << "the element's own path is not opened again";
      player.Refresh(RefreshState::Drag, 5);
    }
    frames(1);
  }
}

}  // namespace
