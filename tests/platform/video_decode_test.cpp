// Real videos through the media player: counter videos made in the test
// (one solid colour per second, a tone on the sound track) decoded with
// FFmpeg, checked by the colour on screen at a time; seeks, pause, the end,
// loops and speed; the sound in step in the mixer; files that are broken
// on purpose; and players that go away while their thread decodes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/VoiceSnapshot.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/VideoPlayer.h"
#include "support/TempFolder.h"
#include "support/TestVideoWriter.h"

namespace {

using engine::FileLocation;
using engine::VideoEvent;
using engine::VideoPlayer;

// One update per picture of the 10 fps counter video keeps times exact.
constexpr double kStepMs = 100;

// Binary mode keeps each byte as it stands on disk; text mode would turn line ends into others on
// Windows and spoil the cuts and patches made further down. A file that cannot be opened reads as
// an empty string, with no error.
std::string readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh engine and a folder of its own. The tests write a counter video, open it
// in a player and step the engine by hand, so time moves only through frames(), playTo() or a
// seek. Every player made by newPlayer() reports into the one list seen, which tests clear before
// they look at another player's events.
class VideoDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions options;
    // The engine takes seconds: 100 / 1000 gives 0.1 s for each update, which is one picture at 10
    // fps.
    options.simulatedStep = kStepMs / 1000.0;
    m_engine = std::make_unique<engine::Engine>(options);
    engine::AppEnvironment::setPersistentDataPath(data.path());
  }
  void TearDown() override {
    // The engine has to go first, as the objects it still holds are counted in the next line. The
    // event handlers write to seen, which lives on in the fixture until after this.
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u) << "objects outlived the engine";
  }

  void frames(int n) { m_engine->runFrames(n); }

  /// The counter video (4 s, 64 x 36, 10 fps, key frames every 1.5 s) below the data folder.
  std::string counter(const std::string& name = "counter.avi", testvideo::VideoRecipe recipe = {}) {
    // The writer hands back an error text, empty when the file was written. The name is returned
    // even after a failure, so a test goes on and then fails at its opening too.
    const std::string error = testvideo::writeVideo(data / name, recipe);
    EXPECT_EQ(error, "");
    return name;
  }

  /// A player that waits for its decoder, recording its events.
  VideoPlayer& newPlayer() {
    VideoPlayer& player = engine::createObject("Player").addComponent<VideoPlayer>();
    // Waiting ties each update to the decoder's result. Without it the picture on screen would
    // depend on how fast the decoding thread runs, and fixed numbers of updates could not be
    // checked.
    player.setWaitForFrames(true);
    player.events.add([this](VideoPlayer&, VideoEvent e) { seen.push_back(e); });
    return player;
  }

  /// Opens a file of the data folder and runs the frames until it is prepared (three updates).
  VideoPlayer& prepared(const std::string& name, bool autoStart = true) {
    VideoPlayer& player = newPlayer();
    EXPECT_TRUE(player.openVideo(FileLocation::RelativeToPersistentDataFolder, name, autoStart));
    frames(3);
    // An EXPECT, since gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one. The player's own error text is printed when preparing failed.
    EXPECT_TRUE(player.isPrepared()) << player.errorMessage();
    return player;
  }

  /// Which second of the counter the player's picture shows (-1: none of them).
  static int secondShown(const VideoPlayer& player) {
    if (!player.texture()) return -1;
    const engine::Texture& t = *player.texture();
    // The middle pixel, (32, 18) in a 64 x 36 picture, is enough, as each picture is one solid
    // colour, and it stays away from the edges.
    const engine::Color32 c = t.getPixel(t.width / 2, t.height / 2);
    for (int s = 0; s < 4; ++s) {
      const engine::Color32 want = testvideo::secondColour(s);
      // Lossy codecs and the change to RGB shift the colours a little, so each channel may be off
      // by up to 39. All three must fit, and the first second that fits is the answer.
      if (std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40) return s;
    }
    return -1;
  }

  /// Runs frames until the player's time reaches ms.
  void playTo(VideoPlayer& player, double ms) {
    // The small slack counts a time that rounding left just under ms as reached; without it one
    // whole extra update would run. The loop also ends when the player stops playing, or after
    // 1000 updates, so a player that hangs fails its test instead of blocking it.
    for (int i = 0; i < 1000 && player.isPlaying() && player.currentTimeMs() < ms - 1e-6; ++i) frames(1);
  }

  int count(VideoEvent e) const { return static_cast<int>(std::count(seen.begin(), seen.end(), e)); }

  core::LogCapture log;
  TempFolder data;
  std::vector<VideoEvent> seen;

 private:
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(VideoDecodeTest, TheContainerGivesLengthSizeAndTheFirstPicture) {
  VideoPlayer& player = prepared(counter(), false);
  EXPECT_TRUE(player.isDecoded());
  // The container may be off by one picture, which is 100 ms at 10 fps.
  EXPECT_NEAR(player.durationMs(), 4000, 100);
  EXPECT_EQ(player.texture()->width, 64);
  EXPECT_EQ(player.texture()->height, 36);
  // The whole list is compared, so this also shows that no Started event came: auto-start is off,
  // and the first picture is made all the same.
  EXPECT_EQ(seen, (std::vector<VideoEvent>{VideoEvent::Prepared, VideoEvent::FirstFrameReady}));
  EXPECT_EQ(secondShown(player), 0);
  EXPECT_TRUE(player.isPaused());
}

TEST_F(VideoDecodeTest, ThePictureShownIsTheOneOfThePlayersTime) {
  VideoPlayer& player = prepared(counter());
  // Holding the texture keeps it alive, so a new one could not turn up at the same address and
  // pass for it in the comparison below.
  const std::shared_ptr<engine::Texture> texture = player.texture();
  int revision = texture->revision;
  // Each time lies in the middle of its second, five pictures from a change of colour. From 500 to
  // 1500 ms takes ten updates, and the revision must have grown by then.
  for (double ms : {500.0, 1500.0, 2500.0, 3500.0}) {
    playTo(player, ms);
    EXPECT_DOUBLE_EQ(player.currentTimeMs(), ms);
    EXPECT_EQ(secondShown(player), static_cast<int>(ms / 1000)) << ms;
    EXPECT_EQ(player.texture(), texture) << "the same texture, its pixels replaced";
    EXPECT_GT(texture->revision, revision) << "renderers see a new picture";
    revision = texture->revision;
  }
  EXPECT_EQ(player.framesDropped(), 0) << "one update per picture drops none";
}

TEST_F(VideoDecodeTest, AFasterPlayerDropsThePicturesItsTimeSkips) {
  VideoPlayer& player = prepared(counter());
  player.setPlaybackSpeed(2);
  // At double speed an update of 100 ms moves the video 200 ms, so eight of them reach 1600 ms,
  // which lies in second 1.
  frames(8);
  EXPECT_DOUBLE_EQ(player.currentTimeMs(), 1600);
  EXPECT_EQ(secondShown(player), 1);
  // Up to 1600 ms the video passes 16 pictures and shows 8, so about 8 are dropped. The limit of 7
  // leaves room for one picture at either end.
  EXPECT_GE(player.framesDropped(), 7) << "every other picture is never shown";
}

TEST_F(VideoDecodeTest, SeeksLandOnTheExactPictureDecodedOnFromAKeyFrame) {
  VideoPlayer& player = prepared(counter(), false);
  // Key frames stand at 0, 1.5 and 3 s: 2.2 s is decoded on from 1.5 s, across the change of colour at 2 s.
  struct Case {
    double to;
    bool fast;
    int second;
  };
  // The cases go back as well as forward: 1400 and 500 lie before the position reached by the case
  // ahead of them, so the decoder must return to the key frame at 0. 3100 starts from the one at 3
  // s.
  for (const Case& c : {Case{2200, true, 2}, Case{1400, false, 1}, Case{500, true, 0}, Case{3100, false, 3}}) {
    seen.clear();
    if (c.fast) {
      // No update runs after a fast seek: the time, the picture and the event must all be there
      // when the call returns. An ordinary seek lands in the next update, hence the frame in the
      // other branch.
      player.seekFast(c.to);
    } else {
      player.seek(c.to);
      frames(1);
    }
    // The time is the one asked for, not that of the key frame where decoding began.
    EXPECT_DOUBLE_EQ(player.currentTimeMs(), c.to);
    EXPECT_EQ(secondShown(player), c.second) << c.to;
    // One event for each seek and nothing else: the pictures decoded on the way from the key frame
    // are not reported.
    EXPECT_EQ(seen, std::vector<VideoEvent>{VideoEvent::FinishedSeeking});
  }
  player.play();
  playTo(player, 3500);
  EXPECT_EQ(secondShown(player), 3) << "playing goes on from the seek";
}

TEST_F(VideoDecodeTest, PauseHoldsThePicture) {
  VideoPlayer& player = prepared(counter());
  playTo(player, 1200);
  player.pause();
  const int revision = player.texture()->revision;
  // Ten updates would be a full second of playing: from 1200 to 2200 ms, into the next colour. A
  // pause that did not hold would therefore show in the time, the revision and the colour.
  frames(10);
  EXPECT_DOUBLE_EQ(player.currentTimeMs(), 1200);
  EXPECT_EQ(player.texture()->revision, revision);
  EXPECT_EQ(secondShown(player), 1);
  player.play();
  // Nine updates lead from 1200 to 2100 ms, over the change of colour at 2000, so the decoder is
  // seen to go on after the pause.
  playTo(player, 2100);
  EXPECT_EQ(secondShown(player), 2);
}

TEST_F(VideoDecodeTest, TheEndComesOnceAtTheDurationAndALoopStartsOverAtTheFirstColour) {
  VideoPlayer& once = prepared(counter());
  // 60 updates are 6 s for a video of about 4 s. The spare ones show that the end is reported once
  // and that the time stays at the duration.
  frames(60);
  EXPECT_EQ(count(VideoEvent::FinishedPlaying), 1);
  EXPECT_TRUE(once.isFinished());
  EXPECT_DOUBLE_EQ(once.currentTimeMs(), once.durationMs());
  EXPECT_EQ(secondShown(once), 3) << "the last picture stays";
  // Playing a finished video rewinds it. One update follows so that the first picture can replace
  // the last one on the texture.
  once.play();
  frames(1);
  EXPECT_EQ(secondShown(once), 0) << "played again from the start";
  once.closeVideo();

  // The first player's FinishedPlaying must be gone from the list, or the count of 0 at the end of
  // this test would fail.
  seen.clear();
  VideoPlayer& looping = newPlayer();
  looping.setLoop(true);
  looping.openVideo(FileLocation::RelativeToPersistentDataFolder, "counter.avi");
  frames(3);
  const double duration = looping.durationMs();
  // Stops within one step of the end, whatever duration the container gave. The limit of 100
  // updates ends the loop even if the time never gets there.
  for (int i = 0; i < 100 && looping.currentTimeMs() < duration - kStepMs; ++i) frames(1);
  // With a duration of 4000 ms these two updates go from 3900 over the end and back to the start,
  // so the time must be below 200.
  frames(2);
  EXPECT_LT(looping.currentTimeMs(), 200);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_EQ(secondShown(looping), 0);
  EXPECT_EQ(count(VideoEvent::FinishedPlaying), 0);
}

TEST_F(VideoDecodeTest, TheSoundReachesTheMixerInStepWithThePictures) {
  VideoPlayer& player = prepared(counter());
  ASSERT_NE(player.audioClip(), nullptr);
  EXPECT_NEAR(player.audioClip()->length(), 4.0, 0.1);
  // Takes a new snapshot at each call, so every use sees the mixer as it is at that moment. The
  // voice is found by its clip, and the result is empty when the player has none.
  const auto voiceOf = [&]() -> std::optional<audio::MixVoice> {
    for (const audio::MixVoice& v : audio::takeSnapshot(engine::Engine::current()).voices)
      if (v.clip == player.audioClip()) return v;
    return std::nullopt;
  };
  // One update in seconds, 0.1, is how far sound and picture may be apart in the checks below.
  const double frame = kStepMs / 1000.0;

  playTo(player, 1500);
  std::optional<audio::MixVoice> voice = voiceOf();
  ASSERT_TRUE(voice);
  EXPECT_NEAR(voice->time, 1.5, frame);
  EXPECT_FALSE(voice->paused);
  // The tone is there at that time: the clip holds the track's samples.
  const std::vector<float>& samples = player.audioClip()->data();
  // Samples of all channels lie side by side, so the time is first cut to a whole frame and then
  // multiplied by the channels. At 48000 Hz with two channels, 1.5 s would be 72000 * 2 = 144000.
  // Cutting after the multiplication could start in the middle of a frame.
  const auto at = static_cast<std::size_t>(voice->time * player.audioClip()->frequency()) * player.audioClip()->channels();
  float peak = 0;
  // The search ends at the last sample. A position past the end leaves the loop empty and the peak
  // at 0, which the next check reports as a failure.
  for (std::size_t i = at; i < std::min(samples.size(), at + 2000); ++i) peak = std::max(peak, std::abs(samples[i]));
  EXPECT_NEAR(peak, 0.5, 0.05);

  player.pause();
  // The mixer is looked at after an update, so that the pause has had its turn to reach the voice.
  frames(1);
  ASSERT_TRUE(voiceOf());
  EXPECT_TRUE(voiceOf()->paused);
  // The seek is made while paused and the player started afterwards: the voice must take up the
  // new time of 3 s, not go on from where it was held.
  player.seekFast(3000);
  player.play();
  frames(1);
  EXPECT_NEAR(voiceOf()->time, player.currentTimeMs() / 1000.0, frame);

  player.setPlaybackSpeed(2);
  frames(1);
  // Either form of silence will do here: a voice that is gone or one that is held.
  EXPECT_TRUE(!voiceOf() || voiceOf()->paused) << "no sound off speed";
  player.closeVideo();
  // No update runs in between, so closing itself must take the voice out of the mixer.
  EXPECT_FALSE(voiceOf());
}

TEST_F(VideoDecodeTest, MutedOrSilentVideosHaveNoSound) {
  testvideo::VideoRecipe silent;
  silent.audio = false;
  VideoPlayer& quiet = prepared(counter("silent.avi", silent));
  EXPECT_EQ(quiet.audioClip(), nullptr);

  VideoPlayer& muted = newPlayer();
  muted.setMuted(true);
  // Muting was set before the opening, and the file does have a sound track, so the missing clip
  // below comes from the muting alone.
  muted.openVideo(FileLocation::RelativeToPersistentDataFolder, counter());
  frames(5);
  EXPECT_TRUE(muted.isPlaying());
  EXPECT_EQ(muted.audioClip(), nullptr);
  // The silent player is still there beside the muted one, so an empty mixer speaks for both.
  EXPECT_TRUE(audio::takeSnapshot(engine::Engine::current()).voices.empty());
}

TEST_F(VideoDecodeTest, OtherContainersAndPictureCodecsPlayToo) {
  testvideo::VideoRecipe jpeg;
  jpeg.mjpeg = true;
  // The first entry has the default recipe, so it differs from counter.avi by its name alone; the
  // second changes the picture codec and keeps the avi.
  for (const auto& [name, recipe] : {std::pair{"counter.mp4", testvideo::VideoRecipe{}}, std::pair{"jpeg.avi", jpeg}}) {
    SCOPED_TRACE(name);
    VideoPlayer& player = prepared(counter(name, recipe));
    playTo(player, 2500);
    EXPECT_EQ(secondShown(player), 2);
    EXPECT_NE(player.audioClip(), nullptr);
    // Removes the player within this pass, so the next one starts with no other video playing.
    engine::destroyImmediate(player.sceneObject());
  }
}

TEST_F(VideoDecodeTest, BrokenFilesAreTheErrorEventNeverACrash) {
  // The mp4 keeps its index at the end: a cut anywhere loses it.
  const std::string good = readBytes(data / counter("counter.mp4"));
  const std::string avi = readBytes(data / counter());
  // The cuts below need a file longer than their numbers: substr() past the end would return the
  // whole, good video, and its case would prove nothing.
  ASSERT_GT(good.size(), 4000u);
  // Every JPEG picture's header rewritten to declare 60000 x 60000.
  testvideo::VideoRecipe jpeg;
  jpeg.mjpeg = true;
  std::string huge = readBytes(data / counter("jpeg.avi", jpeg));
  int patched = 0;
  // Looks for the JPEG marker that begins the picture's size. Two marker bytes, two of length and
  // one of precision come first, so height and width are bytes 5 to 8. Odd places get ea and even
  // ones 60, and 0xea60 is 60000 for both. The bound on the inner loop guards a marker found at
  // the very end.
  for (std::size_t at = huge.find("\xff\xc0"); at != std::string::npos; at = huge.find("\xff\xc0", at + 2), ++patched)
    for (std::size_t b = 5; b < 9 && at + b < huge.size(); ++b) huge[at + b] = static_cast<char>(b % 2 ? 0xea : 0x60);
  // If no marker had been found, the file would still be a good video and its case below would
  // fail for the wrong reason.
  ASSERT_GT(patched, 0);
  // A fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(20000, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xff);
  // A sound file: a container, but no pictures.
  std::string sound = "RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0data\0\x10\0\0";
  sound += std::string(4096, '\x11');

  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"cut at 16 bytes", good.substr(0, 16)},
      {"cut at 300 bytes", good.substr(0, 300)},
      {"cut at 3000 bytes", good.substr(0, 3000)},
      {"cut at half", good.substr(0, good.size() / 2)},
      {"cut before its last picture", good.substr(0, good.size() - 200)},
      {"an avi cut inside its header", avi.substr(0, 3000)},
      {"a sound file", sound},
      {"a huge picture size", huge},
      {"random bytes", noise},
      {"random bytes after the header", good.substr(0, 600) + noise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.write("bad.avi", c.bytes);
    seen.clear();
    VideoPlayer& player = newPlayer();
    player.openVideo(FileLocation::RelativeToPersistentDataFolder, "bad.avi");
    // Far more updates than preparing takes: a late error still arrives in time, and one reported
    // again at each update would push the count above 1.
    frames(60);
    EXPECT_EQ(count(VideoEvent::Error), 1);
    EXPECT_TRUE(player.hasError());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.texture(), nullptr);
    EXPECT_FALSE(player.errorMessage().empty());
    // The same bytes go through the probe without a file or a player, and must be refused there
    // with a text as well.
    const engine::VideoProbeResult probe =
        engine::probeVideoMemory(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_FALSE(probe.ok) << "its first pictures do not decode either";
    EXPECT_FALSE(probe.error.empty());
    engine::destroyImmediate(player.sceneObject());
  }

  // An avi cut in half has no index left to say so: it plays the pictures it holds, to their end.
  data.write("half.avi", avi.substr(0, avi.size() / 2));
  seen.clear();
  VideoPlayer& half = prepared("half.avi");
  frames(60);
  EXPECT_EQ(count(VideoEvent::Error), 0);
  EXPECT_EQ(count(VideoEvent::FinishedPlaying), 1);
  // Half the bytes should hold about half of the 4 s. The limit is loose, as pictures need not all
  // take the same space, but it shows that the length is not the full one.
  EXPECT_LT(half.durationMs(), 3000);
}

TEST_F(VideoDecodeTest, AVideoInMemoryIsProbedAsAFileWouldBe) {
  const std::string bytes = readBytes(data / counter());
  const engine::VideoProbeResult probe =
      engine::probeVideoMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  EXPECT_TRUE(probe.ok) << probe.error;
  EXPECT_EQ(probe.width, 64);
  EXPECT_EQ(probe.height, 36);
  EXPECT_NEAR(probe.frameRate, 10, 0.01);
  EXPECT_NEAR(probe.durationMs, 4000, 100);
  EXPECT_TRUE(probe.hasAudio);
  // The probe decodes only three pictures, not all 40 of the video, so its cost does not grow with
  // the length.
  EXPECT_EQ(probe.framesDecoded, 3);
  // No data at all is an ordinary failed result, not a crash.
  EXPECT_FALSE(engine::probeVideoMemory(nullptr, 0).ok);
}

TEST_F(VideoDecodeTest, AStreamThatCannotConnectIsAnError) {
  VideoPlayer& player = newPlayer();
  // Opening returns true because an http address resolves without being contacted. The failed
  // connection shows up only in the updates that follow. The address is this machine itself, so
  // the test needs no network.
  EXPECT_TRUE(player.openVideo(FileLocation::AbsolutePathOrURL, "http://127.0.0.1:1/clip.mp4"));
  frames(3);
  EXPECT_TRUE(player.hasError());
  EXPECT_EQ(seen, std::vector<VideoEvent>{VideoEvent::Error});
  EXPECT_NE(player.errorMessage().find("cannot be opened"), std::string::npos) << player.errorMessage();
}

TEST_F(VideoDecodeTest, APlayerThatGoesAwayWhileDecodingStopsItsThread) {
  counter();
  // Destroyed at every stage: opening, prepared and playing, closed and reopened.
  for (int stage = 0; stage < 3; ++stage) {
    VideoPlayer& player = newPlayer();
    // Stage 0 neither waits nor runs an update, so the player is destroyed while its opening may
    // still be under way on the thread.
    player.setWaitForFrames(stage != 0);
    player.openVideo(FileLocation::RelativeToPersistentDataFolder, "counter.avi");
    // Three of these updates prepare the video, the other seven play it.
    if (stage >= 1) frames(10);
    if (stage == 2) {
      player.closeVideo();
      // The same player opens again straight after closing. One update is too few to prepare it,
      // so it is destroyed during its second opening.
      player.openVideo(FileLocation::RelativeToPersistentDataFolder, "counter.avi");
      frames(1);
    }
    engine::destroyImmediate(player.sceneObject());
    // Updates after the removal would show an engine that still calls the destroyed player.
    frames(2);
  }
  // A player that does not wait shows pictures as they come, never ahead of its time.
  VideoPlayer& live = newPlayer();
  live.setWaitForFrames(false);
  live.openVideo(FileLocation::RelativeToPersistentDataFolder, "counter.avi");
  // Without waiting, the number of updates until the video plays depends on the decoding thread,
  // so a fixed count would be unreliable. An error ends the wait early, and the next line then
  // fails. The player is still playing when the test ends, so taking down the engine has to stop
  // its thread as well.
  EXPECT_TRUE(engine::Engine::current().runUntil([&] { return live.isPlaying() || live.hasError(); }, 10000));
  EXPECT_TRUE(live.isPlaying());
}

}  // namespace
