// The video of a UI loader on a player of its own: shown in the loader once
// the player has prepared it, playing by itself, OnComplete called once at
// its end with the player's object gone; a source stopped, dropped early or
// dropped by its own listener leaves nothing behind and is never called
// back. Frames are a quarter second.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIRuntime.h"
#include "world/VideoFixture.h"
#include "world/video/VideoPlayerSource.h"

namespace {

class VideoPlayerSourceTest : public VideoFixture {
 protected:
  gui::UILoader& loader() { return gui::UIRuntime::instance().adopt(std::make_unique<gui::UILoader>()); }
  static bool SourceObjectExists() { return engine::Engine::current().find("VideoPlayerSource") != nullptr; }
};

TEST_F(VideoPlayerSourceTest, ShowsThePreparedVideoInItsLoaderPlaysByItselfAndCompletesOnce) {
  gui::UILoader& shown = loader();
  shown.setUrl("pictures/poster.png");   // a picture left on the loader gives way to the video
  int completed = 0;
  auto source = std::make_unique<VideoPlayerSource>("file://" + full(video("intro.mp4", 1000)), &shown);
  source->OnComplete = [&completed] { ++completed; };
  engine::VideoPlayer* media = source->player();
  ASSERT_NE(media, nullptr);
  EXPECT_TRUE(SourceObjectExists());
  EXPECT_EQ(shown.texture(), nullptr) << "nothing before the player has read the file";

  ASSERT_TRUE(eng().runUntil([&] { return media->isPrepared(); }));
  ASSERT_NE(shown.texture(), nullptr);
  EXPECT_EQ(shown.texture()->native, media->texture()) << "the player's frame texture, refreshed in place";
  EXPECT_EQ(shown.url(), "");
  frames(1);
  EXPECT_TRUE(media->isPlaying()) << "the player starts by itself";
  EXPECT_EQ(completed, 0);

  frames(6);   // past the one-second video
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(source->player(), nullptr) << "the player's object is destroyed at the end";
  EXPECT_FALSE(SourceObjectExists());
  frames(8);
  EXPECT_EQ(completed, 1) << "once";
  EXPECT_NE(shown.texture(), nullptr) << "the last frame stays in the loader";
  source.reset();
}

// How a source can go without reaching the end: none of them calls OnComplete
// or leaves the player's object behind.
TEST_F(VideoPlayerSourceTest, ASourceThatEndsOtherwiseIsNeverCalledBackAndLeavesNothingBehind) {
  enum class Way { Stopped, DroppedEarly, MissingFile };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {{"stopped", Way::Stopped}, {"dropped before its end", Way::DroppedEarly},
                        {"a file that is not there", Way::MissingFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gui::UILoader& shown = loader();
    int completed = 0;
    const std::string file = c.way == Way::MissingFile ? full("missing.mp4") : full(video("clip.mp4", 1000));
    auto source = std::make_unique<VideoPlayerSource>(file, &shown);
    source->OnComplete = [&completed] { ++completed; };
    frames(4);
    switch (c.way) {
      case Way::Stopped:
        ASSERT_TRUE(source->player()->isPlaying());
        source->Stop();
        frames(12);
        EXPECT_TRUE(source->player()->isPaused());
        EXPECT_EQ(source->player()->currentTimeMs(), 0) << "back at the start";
        break;
      case Way::DroppedEarly:
        source.reset();
        frames(1);
        EXPECT_FALSE(SourceObjectExists());
        frames(12);
        break;
      case Way::MissingFile:
        frames(12);
        EXPECT_TRUE(source->player()->hasError());
        EXPECT_EQ(shown.texture(), nullptr);
        break;
    }
    EXPECT_EQ(completed, 0);
    source.reset();
    frames(1);
    EXPECT_FALSE(SourceObjectExists());
  }
}

TEST_F(VideoPlayerSourceTest, AListenerMayDropTheSourceThatCallsIt) {
  std::unique_ptr<VideoPlayerSource> source =
      std::make_unique<VideoPlayerSource>(full(video("clip.mp4", 500)), &loader());
  int completed = 0;
  source->OnComplete = [&] {
    ++completed;
    source.reset();
  };
  frames(12);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(source, nullptr);
  EXPECT_FALSE(SourceObjectExists());
}

}  // namespace
