// Audio sources keeping time without a sound device: a clip ends when its
// length of unscaled time has passed, loops, overlapping one-shots, pause
// and the play rules, whatever the order in which components run.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Steps audio sources through frames of 1/30 s and checks what still plays, at what time and at
// what volume. A test makes a source on a new object, gives it silent clips from clipOf, calls
// play or playOneShot and then advances with frames(n), which is expected to move unscaled time by
// n/30 s. Clip lengths are whole numbers of frames, so a test can name the exact frame in which a
// sound ends. The clip has a time of its own, while one-shots show up through oneShotCount() and
// voices().
constexpr double kFrame = 1.0 / 30.0;

/// A silent clip of `seconds` at 3000 Hz (100 samples per frame).
std::shared_ptr<AudioClip> clipOf(double seconds, const std::string& name = "clip") {
  // Adding 0.5 rounds to the nearest sample where the cast alone would cut off, so a product that
  // lands just below a whole number loses no sample. 0.5 s gives 1500 samples, and 0 s gives 0,
  // the empty clip.
  return AudioClip::create(name, static_cast<int>(seconds * 3000 + 0.5), 1, 3000);
}

class AudioSourceTest : public EngineTest {
 protected:
  AudioSource& newSource(const std::string& name = "Sound") {
    return engine::createObject(name).addComponent<AudioSource>();
  }
};

TEST_F(AudioSourceTest, ClipEndsInTheFrameItsLengthHasPassedAndTimeGoesBackToZero) {
  AudioSource& source = newSource();
  source.setClip(clipOf(1.0));
  EXPECT_FALSE(source.isPlaying()) << "nothing plays on creation";

  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  // 29/30 s is one frame short of the clip's second, so it must still play; at 100 samples a frame
  // the position is 2900.
  frames(29);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29 * kFrame, 1e-9);
  EXPECT_EQ(source.timeSamples(), 2900);
  // The 30th frame completes the second. A sum of thirtieths need not be exactly 1.0 in binary,
  // yet the clip must end in this frame and not one later.
  frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  EXPECT_TRUE(source.voices().empty());
}

TEST_F(AudioSourceTest, SoundRunsOnUnscaledTimeSoTimeScaleZeroDoesNotHoldIt) {
  AudioSource& source = newSource();
  source.setClip(clipOf(0.5));
  // Set before play, so the whole clip runs while scaled time stands still; 15 frames are its 0.5
  // s.
  engine::Time::setTimeScale(0);
  source.play();
  frames(15);
  EXPECT_FALSE(source.isPlaying());
}

// A component that starts a source from its own update, to show that the
// end frame does not depend on whether it runs before or after the source.
class Starter : public engine::Component {
 public:
  // Borrowed from the scene; while it is null an update starts nothing.
  AudioSource* source = nullptr;
  bool go = false;

 protected:
  void onUpdate() override {
    if (go && source) source->play();
    // Cleared after one update, because play() on a playing clip starts it over: left set, it
    // would restart the clip in each frame and the end would never come.
    go = false;
  }
};

TEST_F(AudioSourceTest, EndFrameDoesNotDependOnComponentOrder) {
  // The objects are created in the order starter, source, source, starter, so that one starter
  // comes before its source and the other after.
  auto& before = engine::createObject("before").addComponent<Starter>();
  AudioSource& first = newSource("first");
  AudioSource& second = newSource("second");
  auto& after = engine::createObject("after").addComponent<Starter>();
  first.setClip(clipOf(0.5));
  second.setClip(clipOf(0.5));
  before.source = &first;
  after.source = &second;
  before.go = after.go = true;
  frames(1);   // both start in this frame, one before its source's turn and one after
  // That makes 15 frames, or 0.5 s, since the update that called play, yet both still sound: the
  // frame of the start itself does not count for either. The end falls in the 16th frame.
  frames(14);
  EXPECT_TRUE(first.isPlaying());
  EXPECT_TRUE(second.isPlaying());
  frames(1);
  EXPECT_FALSE(first.isPlaying());
  EXPECT_FALSE(second.isPlaying());
}

TEST_F(AudioSourceTest, LoopRepeatsUntilStoppedAndEndsAtTheClipsEndWhenTurnedOff) {
  AudioSource& source = newSource();
  source.setClip(clipOf(1.0));
  source.setLoop(true);
  source.play();
  // Two full loops take 2.0 s and the remaining 0.5 s is the position in the third.
  frames(75);   // 2.5 s
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5, 1e-9);

  source.setLoop(false);   // plays out the current loop
  // From 0.5 s, 14 frames reach about 0.967 s, and the 15th reaches the clip's end at 1.0 s.
  frames(14);
  EXPECT_TRUE(source.isPlaying());
  frames(1);
  EXPECT_FALSE(source.isPlaying());

  source.setLoop(true);   // an ended clip stays ended
  EXPECT_FALSE(source.isPlaying());
  source.play();
  // Ten seconds are ten loops, so the clip is playing only because it repeats.
  frames(300);
  EXPECT_TRUE(source.isPlaying());
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClipAndStopEndsThemAll) {
  AudioSource& source = newSource();
  source.setVolume(0.5f);
  auto effect = clipOf(0.5, "effect");
  // The volume given here is multiplied by the source's own: 0.6 * 0.5 = 0.3. The second one-shot
  // leaves it out and sounds at 0.5, so the default factor is 1.
  source.playOneShot(effect, 0.6f);
  frames(10);
  source.playOneShot(effect);
  EXPECT_EQ(source.oneShotCount(), 2);
  auto voices = source.voices();
  // Stops the test on a wrong count, as the lines below index both voices.
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_TRUE(voices[0].oneShot);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.3f);
  EXPECT_NEAR(voices[0].time, 10 * kFrame, 1e-9);
  EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);
  EXPECT_DOUBLE_EQ(source.time(), 0.0) << "one-shots do not move the clip's time";

  frames(5);   // the first ends 0.5 s after it started
  EXPECT_EQ(source.oneShotCount(), 1);
  // No clip has been set yet, so the remaining one-shot alone makes the source count as playing.
  EXPECT_TRUE(source.isPlaying());
  // The second one-shot started 10 frames after the first and has had 5, so these 10 complete its
  // 15.
  frames(10);
  EXPECT_EQ(source.oneShotCount(), 0);
  EXPECT_FALSE(source.isPlaying());

  source.setClip(clipOf(1.0, "music"));
  source.play();
  source.playOneShot(effect);
  source.playOneShot(effect);
  EXPECT_EQ(source.voices().size(), 3u);
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.voices().empty());
}

TEST_F(AudioSourceTest, PauseHoldsClipAndOneShotsUntilUnpause) {
  AudioSource& source = newSource();
  source.setClip(clipOf(1.0));
  source.play();
  source.playOneShot(clipOf(0.5, "effect"));
  // Six frames bring clip and one-shot to 0.2 s; the ten seconds of pause that follow would
  // outlast both if time went on.
  frames(6);
  source.pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  frames(300);
  EXPECT_NEAR(source.time(), 0.2, 1e-9);
  EXPECT_EQ(source.oneShotCount(), 1);

  source.unpause();
  EXPECT_TRUE(source.isPlaying());
  frames(9);
  EXPECT_EQ(source.oneShotCount(), 0) << "the one-shot had 0.3 s left";
  // The clip has now run 6 + 9 + 14 = 29 frames, and the next one ends it.
  frames(14);
  EXPECT_TRUE(source.isPlaying());
  frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSourceTest, PlayResumesAPausedClipRestartsAPlayingOneAndStartsAStoppedOneWhereSet) {
  AudioSource& source = newSource();
  source.setClip(clipOf(1.0));

  source.setTime(0.25);   // while stopped: where the next play starts
  EXPECT_DOUBLE_EQ(source.time(), 0.25);
  source.play();
  frames(3);
  EXPECT_NEAR(source.time(), 0.35, 1e-9);

  source.pause();
  frames(3);
  source.play();   // goes on like unpause
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.35, 1e-9);

  // Moves on to 0.45 s, so that the zero below can come only from a restart.
  frames(3);
  source.play();   // starts over
  EXPECT_DOUBLE_EQ(source.time(), 0.0);

  // 0.9 s plus three frames is 1.0 s, so the end follows the sought position and not the time
  // since play.
  source.setTime(0.9);   // seek while playing
  frames(3);
  EXPECT_FALSE(source.isPlaying());

  source.setTime(5.0);   // clamped to the clip
  EXPECT_DOUBLE_EQ(source.time(), 1.0);
}

TEST_F(AudioSourceTest, NewClipEndsTheOldClipButNotOneShots) {
  AudioSource& source = newSource();
  source.setClip(clipOf(1.0, "old"));
  source.play();
  source.playOneShot(clipOf(1.0, "effect"));
  frames(3);
  // Setting a clip ends the voice of the old one and puts the time at 0 but starts nothing; the
  // new clip waits for play().
  source.setClip(clipOf(1.0, "new"));
  auto voices = source.voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip->name(), "effect");
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  source.play();
  // The clip's voice comes first in the list, although the one-shot started earlier.
  EXPECT_EQ(source.voices()[0].clip->name(), "new");
}

TEST_F(AudioSourceTest, DisabledSourceStopsAndCannotPlay) {
  AudioSource& source = newSource();
  source.setClip(clipOf(1.0));
  source.play();
  source.playOneShot(clipOf(1.0));
  frames(3);
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.voices().empty());

  source.play();
  source.playOneShot(clipOf(1.0));
  EXPECT_FALSE(source.isPlaying());
  // One line comes from play and one from playOneShot, so both refuse and both say so.
  EXPECT_EQ(log.count("[Audio] a disabled audio source cannot play"), 2u);

  source.setEnabled(true);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  // Deactivating the object silences the source just as disabling the component does.
  source.sceneObject().setActive(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, EmptyOrMissingClipsPlayNothing) {
  AudioSource& source = newSource();
  source.play();
  source.playOneShot(nullptr);
  source.playOneShot(clipOf(0.0));
  EXPECT_FALSE(source.isPlaying());
  source.setClip(clipOf(0.0));
  // With a length of 0 there is nothing to repeat, so looping must not keep the source playing.
  source.setLoop(true);
  source.play();
  frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

}  // namespace
