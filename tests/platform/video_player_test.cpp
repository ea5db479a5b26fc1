// The simulated media player against the engine clock: where a location
// kind puts a file, what a file plays like, preparing over frames, the
// first frame and auto-start, play / pause / stop, seeks, the end with and
// without looping, broken files, and where frames go (a material, the
// display's notification).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/core/Paths.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/VideoPlayer.h"
#include "support/TempFolder.h"

namespace {

using engine::FileLocation;
using engine::VideoDisplay;
using engine::VideoEvent;
using engine::VideoPlayer;

// A frame of a quarter second keeps the clock arithmetic exact.
constexpr double kStepMs = 250;

// Most tests write a one-line description in place of a real video, open it and step the engine by
// hand. Preparing takes three updates, and each later update moves a playing video 250 ms. Every
// player from newPlayer() reports into the shared list seen.
class VideoPlayerTest : public ::testing::Test {
 protected:
  // As EngineTest, with a frame of kStepMs.
  void SetUp() override {
    engine::EngineOptions options;
    // 250 ms become 0.25 s, which a binary floating-point number holds exactly. Sums of such steps
    // carry no rounding, so the tests can compare times with EXPECT_EQ.
    options.simulatedStep = kStepMs / 1000.0;
    m_engine = std::make_unique<engine::Engine>(options);
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(cache.path());
  }
  void TearDown() override {
    // Destroys the objects the engine still holds, players with an open video among them; whatever
    // the registry counts afterwards has leaked.
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u) << "objects outlived the engine";
  }

  void frames(int n) { m_engine->runFrames(n); }

  /// A player on an object of its own, recording its events.
  VideoPlayer& newPlayer() {
    // Each player sits on a new object, so a test can have several side by side. The reference is
    // good until that object is destroyed.
    VideoPlayer& player = engine::createObject("Player").addComponent<VideoPlayer>();
    player.events.add([this](VideoPlayer&, VideoEvent e) { seen.push_back(e); });
    return player;
  }

  /// A described video below the persistent data folder.
  void video(const std::string& relative, int durationMs) {
    // The file holds nothing but this line of text: the simulated player takes length and size
    // from it and needs no pictures.
    data.write(relative, "SIMVIDEO duration=" + std::to_string(durationMs) + " width=16 height=9\n");
  }

  /// Opens a described video and runs the frames until its first frame (three updates).
  VideoPlayer& prepared(int durationMs, bool autoStart = true) {
    // The file stays in the folder afterwards, so tests open clip.mp4 again with further players
    // without writing it anew.
    video("clip.mp4", durationMs);
    VideoPlayer& player = newPlayer();
    EXPECT_TRUE(player.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4", autoStart));
    frames(3);
    EXPECT_TRUE(player.isPrepared());
    return player;
  }

  int count(VideoEvent e) const {
    int n = 0;
    // The comparison yields 0 or 1, so adding it counts the matches.
    for (VideoEvent s : seen) n += s == e;
    return n;
  }

  TempFolder data;
  TempFolder cache;
  std::vector<VideoEvent> seen;

 private:
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(VideoPlayerTest, LocationKindsResolveBelowTheirFolders) {
  // An empty file means that the location does not resolve at all, which differs from a path whose
  // file is missing: nothing here looks at the disk.
  struct Case {
    FileLocation location;
    std::string path;
    std::optional<std::string> file;
  };
  const std::string assets = core::Paths::assetsRoot();
  // A relative path is put below the folder of its kind, while a full one is kept as it is, even
  // with a relative kind. A file address loses its scheme, a web address passes unchanged, and a
  // scheme that is not supported gives nothing.
  const std::vector<Case> cases = {
      {FileLocation::RelativeToPersistentDataFolder, "v/a.mp4", data / "v/a.mp4"},
      {FileLocation::RelativeToTemporaryCacheFolder, "a.mp4", cache / "a.mp4"},
      {FileLocation::RelativeToStreamingAssetsFolder, "a.mp4", assets + "/a.mp4"},
      // The managers' callers pass the full path with the persistent kind.
      {FileLocation::RelativeToPersistentDataFolder, data / "a.mp4", data / "a.mp4"},
      {FileLocation::AbsolutePathOrURL, "/x/a.mp4", std::string("/x/a.mp4")},
      {FileLocation::AbsolutePathOrURL, "file:///x/a.mp4", std::string("/x/a.mp4")},
      {FileLocation::AbsolutePathOrURL, "https://cdn.example/a.mp4", std::string("https://cdn.example/a.mp4")},
      {FileLocation::AbsolutePathOrURL, "ftp://cdn.example/a.mp4", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::resolveVideoPath(c.location, c.path), c.file) << c.path;
}

TEST_F(VideoPlayerTest, DescriptionComesFromTheHeaderASidecarOrTheSize) {
  // The description ends with its line; what follows in the file does not disturb it.
  data.write("head.mp4", "SIMVIDEO duration=2500 width=320 height=180\nrest");
  data.write("side.mp4", "binary");
  // The sidecar's name is the full name of the video, ending included, with .videoinfo added.
  data.write("side.mp4.videoinfo", "SIMVIDEO duration=700\n");
  // 3 * 64 * 1024 bytes at one second for each 64 KiB make 3000 ms. The single byte of tiny.mp4
  // would come to almost nothing and is raised to 1000 ms.
  data.write("plain.mp4", std::string(3 * 64 * 1024, 'x'));
  data.write("tiny.mp4", "x");

  auto head = engine::readVideoInfo(data / "head.mp4");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->durationMs, 2500);
  EXPECT_EQ(head->width, 320);
  EXPECT_EQ(head->height, 180);
  auto side = engine::readVideoInfo(data / "side.mp4");
  ASSERT_TRUE(side);
  EXPECT_EQ(side->durationMs, 700);
  EXPECT_EQ(side->width, 64) << "default size";
  EXPECT_EQ(engine::readVideoInfo(data / "plain.mp4")->durationMs, 3000) << "one second per 64 KiB";
  EXPECT_EQ(engine::readVideoInfo(data / "tiny.mp4")->durationMs, 1000) << "at least one second";

  // Each line has one fault: no duration, one that is zero, negative or not a number, a size that
  // is zero or too large, a word that is no setting, or a fraction where a whole number belongs.
  for (const char* bad : {"SIMVIDEO width=10", "SIMVIDEO duration=0", "SIMVIDEO duration=-5", "SIMVIDEO duration=nan",
                          "SIMVIDEO duration=10 width=0", "SIMVIDEO duration=10 height=99999",
                          "SIMVIDEO duration=10 junk", "SIMVIDEO duration=10 width=1.5"}) {
    data.write("bad.mp4", std::string(bad) + "\n");
    // A file that begins like a description but has a bad one is refused. It does not fall back on
    // the length by size, which would give it one second.
    EXPECT_FALSE(engine::readVideoInfo(data / "bad.mp4")) << bad;
  }
  EXPECT_FALSE(engine::readVideoInfo(data / "missing.mp4"));
  EXPECT_FALSE(engine::readVideoInfo(data.path())) << "a folder is no video";
}

TEST_F(VideoPlayerTest, PreparesOverFramesThenMakesItsFirstFrameAndStartsByItself) {
  video("clip.mp4", 1000);
  VideoPlayer& player = newPlayer();
  ASSERT_TRUE(player.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4"));
  EXPECT_TRUE(player.isOpening());
  EXPECT_EQ(player.path(), "clip.mp4");
  EXPECT_EQ(player.filePath(), data / "clip.mp4");
  // One update short of the three that preparing takes: length and texture must still be empty,
  // although the file was named long ago.
  frames(2);
  EXPECT_TRUE(player.isOpening()) << "still preparing";
  EXPECT_EQ(player.texture(), nullptr);
  EXPECT_EQ(player.durationMs(), 0);
  EXPECT_FALSE(player.isPlaying());

  // The third update does everything at once: it prepares, makes the first frame and starts. It
  // does not move the time, so the first frame is shown at 0.
  frames(1);
  EXPECT_TRUE(player.isPrepared());
  EXPECT_TRUE(player.isPlaying()) << "auto-start";
  EXPECT_EQ(player.durationMs(), 1000);
  EXPECT_EQ(player.currentTimeMs(), 0) << "the first frame stands at the start";
  ASSERT_NE(player.texture(), nullptr);
  EXPECT_EQ(player.texture()->width, 16);
  EXPECT_EQ(player.framesMade(), 1);
  // The order matters to listeners: the length is known at Prepared, a texture exists from
  // FirstFrameReady on, and only then does playing begin.
  EXPECT_EQ(seen, (std::vector<VideoEvent>{VideoEvent::Prepared, VideoEvent::FirstFrameReady, VideoEvent::Started}));

  // Two updates of 250 ms reach 500 ms and add two frames to the one made while preparing.
  frames(2);
  EXPECT_EQ(player.currentTimeMs(), 2 * kStepMs);
  EXPECT_EQ(player.framesMade(), 3) << "one frame per update while playing";
}

TEST_F(VideoPlayerTest, WithoutAutoStartItWaitsPausedAndAPlayDuringPreparingStartsIt) {
  VideoPlayer& waiting = prepared(1000, false);
  EXPECT_TRUE(waiting.isPaused());
  EXPECT_NE(waiting.texture(), nullptr) << "the first frame is there all the same";
  // The player is prepared but paused, so updates leave its time at 0.
  frames(2);
  EXPECT_EQ(waiting.currentTimeMs(), 0);

  VideoPlayer& early = newPlayer();
  early.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4", false);
  // Play during the opening is remembered and overrides the auto-start given as false, though
  // nothing can start before the video is prepared.
  early.play();
  frames(3);
  EXPECT_TRUE(early.isPlaying());

  VideoPlayer& held = newPlayer();
  held.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4", true);
  held.pause();
  frames(3);
  EXPECT_TRUE(held.isPaused()) << "a pause while preparing cancels the auto-start";
}

TEST_F(VideoPlayerTest, PausePlayAndStopKeepOrRewindTheTime) {
  VideoPlayer& player = prepared(4000);
  // Four updates of 250 ms make 1000 ms, well inside the 4000 ms of the video.
  frames(4);
  EXPECT_EQ(player.currentTimeMs(), 1000);
  player.pause();
  EXPECT_TRUE(player.isPaused());
  frames(3);
  EXPECT_EQ(player.currentTimeMs(), 1000) << "paused time stands";
  player.play();
  frames(1);
  EXPECT_EQ(player.currentTimeMs(), 1250);
  // Stopping is a pause plus a return to 0, both done in the call without an update.
  player.stop();
  EXPECT_TRUE(player.isPaused());
  EXPECT_EQ(player.currentTimeMs(), 0);
  // The two starts are the auto-start and the play() after the pause.
  EXPECT_EQ(count(VideoEvent::Started), 2);
  // Stop reports Paused as pause() does, so the two calls add up to 2.
  EXPECT_EQ(count(VideoEvent::Paused), 2);
}

TEST_F(VideoPlayerTest, RunsOnUnscaledTimeSoAStoppedGameDoesNotHoldIt) {
  VideoPlayer& player = prepared(4000);
  engine::Time::setTimeScale(0);
  // With the game's time scale at 0 the scaled clock stands, yet two updates still bring 2 * 250 =
  // 500 ms.
  frames(2);
  EXPECT_EQ(player.currentTimeMs(), 500);
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsAtTheEndFinishedUntilPlayedOrMoved) {
  VideoPlayer& player = prepared(1000);
  // Three updates reach 750 ms; the fourth arrives exactly at 1000 and ends the video in that same
  // update.
  frames(3);
  EXPECT_FALSE(player.isFinished());
  frames(1);
  EXPECT_TRUE(player.isFinished());
  EXPECT_TRUE(player.isPaused());
  EXPECT_EQ(player.currentTimeMs(), 1000);
  frames(3);
  EXPECT_EQ(player.currentTimeMs(), 1000);
  EXPECT_EQ(count(VideoEvent::FinishedPlaying), 1) << "reported once, not at every frame";

  // Moving away from the end clears the finished state but does not start the player again.
  player.seekFast(250);
  EXPECT_FALSE(player.isFinished()) << "moved off the end";
  EXPECT_TRUE(player.isPaused());
  player.seekFast(5000);
  EXPECT_TRUE(player.isFinished()) << "a seek past the end is clamped to it";
  EXPECT_EQ(player.currentTimeMs(), 1000);

  // From the end, play() rewinds at once: the time is 0 before any update has run.
  player.play();
  EXPECT_FALSE(player.isFinished());
  EXPECT_EQ(player.currentTimeMs(), 0) << "played again from the start";
  frames(1);
  EXPECT_EQ(player.currentTimeMs(), 250);
}

TEST_F(VideoPlayerTest, WithLoopingItWrapsToTheStartAndNeverFinishes) {
  VideoPlayer& player = prepared(1000);
  // Looping is read when the end is reached, so it can still be switched on after the video was
  // opened.
  player.setLoop(true);
  // Five updates make 1250 ms, and 1250 - 1000 leaves 250 in the second round.
  frames(5);
  EXPECT_FALSE(player.isFinished());
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.currentTimeMs(), 250);
  EXPECT_EQ(count(VideoEvent::FinishedPlaying), 0);
}

TEST_F(VideoPlayerTest, AnOrdinarySeekLandsInTheNextUpdateAFastSeekAtOnce) {
  VideoPlayer& player = prepared(10000, false);
  // The target is only noted here. Until the next update the player reports that it is seeking and
  // still gives the old time.
  player.seek(5000);
  EXPECT_TRUE(player.isSeeking());
  EXPECT_EQ(player.currentTimeMs(), 0);
  frames(1);
  EXPECT_FALSE(player.isSeeking());
  EXPECT_EQ(player.currentTimeMs(), 5000);
  EXPECT_EQ(count(VideoEvent::FinishedSeeking), 1);

  // A target before the start becomes 0, and the seek counts as finished like any other.
  player.seekFast(-40);
  EXPECT_EQ(player.currentTimeMs(), 0) << "clamped to the start";
  EXPECT_EQ(count(VideoEvent::FinishedSeeking), 2);

  VideoPlayer& opening = newPlayer();
  opening.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4", false);
  opening.seek(3000);
  opening.seekFast(3000);
  // Three updates prepare the video, and the fourth is where a remembered seek would land.
  // Auto-start is off, so any time other than 0 could only come from one of the seeks.
  frames(4);
  EXPECT_EQ(opening.currentTimeMs(), 0) << "seeks before preparation are not kept by the player";
}

TEST_F(VideoPlayerTest, AFileThatCannotBePlayedIsAnErrorWithoutFrames) {
  data.write("broken.mp4", "SIMVIDEO duration=0\n");
  struct Case {
    FileLocation location;
    std::string path;
    bool opens;   // the location resolved; the error comes when the file is read
  };
  // The first two resolve to a path and fail only when the file is read, so opening returns true.
  // The last has no place to look and is refused at once. The player ends in the same state either
  // way.
  for (const Case& c : {Case{FileLocation::RelativeToPersistentDataFolder, "missing.mp4", true},
                        Case{FileLocation::RelativeToPersistentDataFolder, "broken.mp4", true},
                        Case{FileLocation::AbsolutePathOrURL, "ftp://host/a.mp4", false}}) {
    seen.clear();
    VideoPlayer& player = newPlayer();
    EXPECT_EQ(player.openVideo(c.location, c.path), c.opens) << c.path;
    frames(4);
    EXPECT_TRUE(player.hasError()) << c.path;
    EXPECT_FALSE(player.isPlaying());
    // A failed player is neither playing nor paused, so code must not take one of them as the
    // opposite of the other.
    EXPECT_FALSE(player.isPaused());
    EXPECT_EQ(player.texture(), nullptr);
    EXPECT_EQ(player.durationMs(), 0);
    EXPECT_EQ(seen, std::vector<VideoEvent>{VideoEvent::Error}) << c.path;
    // Play does not bring a failed video back.
    player.play();
    frames(1);
    EXPECT_FALSE(player.isPlaying());
  }
}

TEST_F(VideoPlayerTest, FramesGoToTheOutputMaterialUntilTheVideoIsClosed) {
  video("clip.mp4", 1000);
  VideoPlayer& player = newPlayer();
  auto material = std::make_shared<engine::Material>();
  // The material is set before the opening, so it has no texture to show until the first frame is
  // made.
  player.setOutputMaterial(material);
  player.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4");
  frames(3);
  ASSERT_NE(player.texture(), nullptr);
  EXPECT_EQ(material->mainTexture, player.texture());
  // The material keeps pointing to one texture whose pixels change, so the growing revision is
  // what tells a renderer about a new frame.
  const int revision = player.texture()->revision;
  frames(1);
  EXPECT_GT(player.texture()->revision, revision) << "the frame is refreshed in place";

  auto later = std::make_shared<engine::Material>();
  player.setOutputMaterial(later);
  EXPECT_EQ(later->mainTexture, player.texture()) << "a material set late shows the current frame at once";

  // Closing also takes the texture off the material, which would otherwise go on showing the last
  // frame.
  player.closeVideo();
  EXPECT_EQ(later->mainTexture, nullptr);
  EXPECT_EQ(player.path(), "");
  EXPECT_EQ(count(VideoEvent::Closed), 1);
  player.closeVideo();
  EXPECT_EQ(count(VideoEvent::Closed), 1) << "closing nothing reports nothing";
}

TEST_F(VideoPlayerTest, ReopeningStartsOverWithAFreshFrame) {
  VideoPlayer& player = prepared(1000);
  frames(2);
  // Holding the old texture keeps its address in use, so the comparison at the end cannot mistake
  // a new texture for it.
  auto first = player.texture();
  // Opening while a video is open closes that one first, which is the one Closed event below.
  // Texture and frame count are reset in the call, before any update.
  player.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4");
  EXPECT_EQ(player.texture(), nullptr);
  EXPECT_EQ(player.framesMade(), 0);
  EXPECT_EQ(count(VideoEvent::Closed), 1);
  frames(3);
  EXPECT_NE(player.texture(), first) << "one texture per opening";
  EXPECT_EQ(player.currentTimeMs(), 0);
}

TEST_F(VideoPlayerTest, TheDisplayHandsOutTheFrameEveryFrameFromTheFirstOn) {
  video("clip.mp4", 1000);
  engine::SceneObject& object = engine::createObject("Screen");
  VideoPlayer& player = object.addComponent<VideoPlayer>();
  VideoDisplay& display = object.addComponent<VideoDisplay>();
  display.setPlayer(&player);
  // Each entry is one call of the display's notification, so the length of the list tells how
  // often a frame was handed out.
  std::vector<std::shared_ptr<engine::Texture>> handed;
  display.frameReady.add([&](const std::shared_ptr<engine::Texture>& t) { handed.push_back(t); });

  player.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4", false);
  frames(2);
  EXPECT_TRUE(handed.empty()) << "no frame before the first";
  frames(1);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], player.texture());
  // One frame was handed out by the first update that had one, and three more updates make 4,
  // although the paused player makes no progress.
  frames(3);
  EXPECT_EQ(handed.size(), 4u) << "every frame, also while paused";

  player.closeVideo();
  frames(2);
  EXPECT_EQ(handed.size(), 4u) << "nothing once closed";
}

TEST_F(VideoPlayerTest, ADisplayOutlivingItsPlayerHandsOutNothing) {
  video("clip.mp4", 1000);
  VideoPlayer& player = engine::createObject("Player").addComponent<VideoPlayer>();
  // Player and display sit on separate objects, so that the one can be destroyed while the other
  // stays.
  VideoDisplay& display = engine::createObject("Display").addComponent<VideoDisplay>();
  display.setPlayer(&player);
  int handed = 0;
  display.frameReady.add([&](const std::shared_ptr<engine::Texture>&) { ++handed; });
  player.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4");
  frames(3);
  EXPECT_EQ(handed, 1);
  engine::destroy(player.sceneObject());
  frames(1);   // the player is freed at the end of this frame
  // Read only after the frame in which the player goes, as the display may still have handed out a
  // frame during it.
  const int before = handed;
  frames(2);
  EXPECT_EQ(handed, before);
  // The display's reference to its player turns to null by itself and does not point to freed
  // memory.
  EXPECT_EQ(display.player(), nullptr);
}

TEST_F(VideoPlayerTest, AHandlerThatClosesTheVideoMidEventIsSafe) {
  video("clip.mp4", 1000);
  VideoPlayer& player = newPlayer();
  // This closes the video while the player is still in the middle of its preparing update. When
  // the handlers return, the player must notice that nothing is open any more, and neither make
  // the first frame nor start.
  player.events.add([](VideoPlayer& p, VideoEvent e) {
    if (e == VideoEvent::Prepared) p.closeVideo();
  });
  player.openVideo(FileLocation::RelativeToPersistentDataFolder, "clip.mp4");
  frames(3);
  EXPECT_FALSE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(count(VideoEvent::FirstFrameReady), 0);
  EXPECT_EQ(count(VideoEvent::Started), 0);
}

}  // namespace
