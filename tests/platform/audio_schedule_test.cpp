// Plays scheduled on the audio clock: a start that waits for its clock
// time, an end at a clock time (also for a held play), the start position
// a scheduled play takes, and the one-frame slice that scrubbing plays.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// The length of one test frame. The expected positions rely on frames(n) moving the clock by n
// times this: 6 frames are 0.2 s.
constexpr double kFrame = 1.0 / 30.0;

/// A silent clip of `seconds` at 3000 Hz (100 samples per frame).
std::shared_ptr<AudioClip> clipOf(double seconds) {
  // Adding 0.5 before the cast rounds to the nearest sample, so a product just below a whole
  // number does not lose one. 0.5 s gives 1500 samples.
  return AudioClip::create("clip", static_cast<int>(seconds * 3000 + 0.5), 1, 3000);
}

class AudioScheduleTest : public EngineTest {
 protected:
  AudioSource& newSource(double seconds = 1.0) {
    // Every call makes a new object with its own source, so tests that go through several cases do
    // not carry state from one to the next.
    AudioSource& source = engine::createObject("Sound").addComponent<AudioSource>();
    source.setClip(clipOf(seconds));
    return source;
  }
};

TEST_F(AudioScheduleTest, TheAudioClockIsUnscaledTimeSoTimeScaleZeroDoesNotHoldASchedule) {
  frames(3);
  EXPECT_DOUBLE_EQ(AudioSource::audioClock(), engine::Time::unscaledTime());
  AudioSource& source = newSource();
  // With a scale of 0 scaled time stands still. A schedule bound to it would never come due, while
  // this one is due after the ten frames below.
  engine::Time::setTimeScale(0);
  source.playScheduled(AudioSource::audioClock() + 10 * kFrame);
  frames(10);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioScheduleTest, AFutureStartWaitsAtItsStartPositionThenPlaysFromThere) {
  AudioSource& source = newSource();
  // The position is set before scheduling, and the waiting play has to keep it until it starts.
  source.setTime(0.5);
  source.playScheduled(AudioSource::audioClock() + 6 * kFrame);

  EXPECT_TRUE(source.isScheduled());
  EXPECT_FALSE(source.isPlaying()) << "nothing sounds before the start time";
  EXPECT_TRUE(source.voices().empty());
  frames(5);
  EXPECT_TRUE(source.isScheduled());
  EXPECT_NEAR(source.time(), 0.5, 1e-9) << "a waiting play stands at its start position";

  // The sixth frame reaches the start time. The position is still 0.5 because the play begins in
  // this frame and has not moved on yet.
  frames(1);
  EXPECT_FALSE(source.isScheduled());
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5, 1e-9);
  // Half a second is 15 frames: after 14 the clip still sounds, and the next frame ends it.
  frames(14);
  EXPECT_TRUE(source.isPlaying());
  frames(1);   // the half second left has passed
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioScheduleTest, WhereAScheduledPlayStarts) {
  struct Case {
    const char* name;
    // Brings a fresh source into the state under test. Cases that need time to pass capture the
    // fixture to call frames().
    std::function<void(AudioSource&)> prepare;
    double expected;   // the clip's position right after playScheduled(now)
  };
  const Case cases[] = {
      {"stopped, nothing set", [](AudioSource&) {}, 0.0},
      {"stopped, time set", [](AudioSource& s) { s.setTime(0.4); }, 0.4},
      {"playing: goes on from where it is", [this](AudioSource& s) { s.play(); frames(6); }, 0.2},
      {"playing, then seeked", [this](AudioSource& s) { s.play(); frames(3); s.setTime(0.7); }, 0.7},
      {"held by pause", [this](AudioSource& s) { s.play(); frames(9); s.pause(); frames(30); }, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource& source = newSource();
    c.prepare(source);
    // A start time equal to the clock is already due, so the play begins within this call and its
    // position can be read without running a frame.
    source.playScheduled(AudioSource::audioClock());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    EXPECT_NEAR(source.time(), c.expected, 1e-9);
  }
}

TEST_F(AudioScheduleTest, AStartInThePastPlaysAtOnceWithoutSkippingAhead) {
  // One second passes first, so that a start half a second ago is still a time after zero.
  frames(30);
  AudioSource& source = newSource();
  source.playScheduled(AudioSource::audioClock() - 0.5);
  EXPECT_TRUE(source.isPlaying());
  // The position is 0 and not 0.5: the late start is not made up for by skipping into the clip.
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

TEST_F(AudioScheduleTest, AScheduledEndEndsThePlayWhetherItSoundsIsHeldOrWaits) {
  {
    SCOPED_TRACE("sounding");
    AudioSource& source = newSource();
    source.play();
    source.setScheduledEndTime(AudioSource::audioClock() + 4 * kFrame);
    frames(3);
    EXPECT_TRUE(source.isPlaying());
    // The fourth frame reaches the end time. The play stops long before the 30 frames of the clip
    // are over, and the position goes back to 0.
    frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    source.play();   // a new play has no end of its own
    frames(20);
    EXPECT_TRUE(source.isPlaying());
  }
  {
    SCOPED_TRACE("held: pause does not move the end");
    AudioSource& source = newSource();
    source.play();
    source.setScheduledEndTime(AudioSource::audioClock() + 4 * kFrame);
    source.pause();
    frames(4);
    // The end came due while the play was held, so it is stopped and no longer paused. The unpause
    // that follows finds nothing to resume.
    EXPECT_FALSE(source.isPaused());
    source.unpause();
    EXPECT_FALSE(source.isPlaying());
  }
  {
    SCOPED_TRACE("waiting: ending before the start");
    AudioSource& source = newSource();
    const double start = AudioSource::audioClock() + 5 * kFrame;
    source.playScheduled(start);
    // The end lies at frame 4 and the start at frame 5. The waiting play is dropped at its end
    // time, so nothing begins when the start time passes.
    source.setScheduledEndTime(start - kFrame);
    frames(6);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isScheduled());
  }
}

TEST_F(AudioScheduleTest, AnEndWithNothingPlayingIsForgottenAndOneShotsIgnoreIt) {
  AudioSource& source = newSource();
  source.setScheduledEndTime(AudioSource::audioClock() + kFrame);
  source.play();
  // Half a second is 15 frames, so the one-shot is still sounding when the checks run after two.
  source.playOneShot(clipOf(0.5));
  source.setScheduledEndTime(AudioSource::audioClock() + kFrame);
  frames(2);
  EXPECT_EQ(source.oneShotCount(), 1);
  EXPECT_TRUE(source.isPlaying()) << "the one-shot sounds on";
  // isPlaying() is true while a one-shot sounds, so the position back at 0 is what shows that the
  // clip's own play is over.
  EXPECT_DOUBLE_EQ(source.time(), 0.0) << "the clip's play has ended";
}

TEST_F(AudioScheduleTest, PlayStartsAWaitingPlayNowAndStopOrAnotherClipDropsIt) {
  {
    AudioSource& source = newSource();
    source.setTime(0.5);
    source.playScheduled(AudioSource::audioClock() + 1.0);
    // play() does not wait for the scheduled time a second away. It takes over the start position
    // of the waiting play and clears the schedule.
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.isScheduled());
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
  }
  {
    AudioSource& source = newSource();
    source.playScheduled(AudioSource::audioClock() + 3 * kFrame);
    source.stop();
    // Four frames run past the start time of three, so a schedule that survived stop() would show
    // up as a playing source.
    frames(4);
    EXPECT_FALSE(source.isPlaying());
  }
  {
    AudioSource& source = newSource();
    source.playScheduled(AudioSource::audioClock() + 3 * kFrame);
    source.setClip(clipOf(2.0));
    frames(4);
    EXPECT_FALSE(source.isPlaying());
  }
}

TEST_F(AudioScheduleTest, ADisabledSourceSchedulesNothing) {
  AudioSource& source = newSource();
  source.setEnabled(false);
  source.playScheduled(AudioSource::audioClock());
  // The source is enabled again before the checks, which shows that the refused call was dropped
  // and not kept for later.
  source.setEnabled(true);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isScheduled());
  EXPECT_TRUE(log.containsPart("[Audio] a disabled audio source cannot play"));
}

TEST_F(AudioScheduleTest, AOneFrameSliceSoundsInThisFrameAndIsOverInTheNext) {
  frames(1);   // a frame has passed, so the last frame has a length
  AudioSource& source = newSource(2.0);
  for (int i = 0; i < 3; ++i) {
    // The slices start at 0.25, 0.75 and 1.25 s, all inside the two-second clip, so none ends
    // because the clip runs out.
    const double at = 0.25 + 0.5 * i;
    source.setTime(at);
    // The clock is read once, so start and end are measured from the same moment and the slice is
    // exactly one frame long.
    const double now = AudioSource::audioClock();
    source.playScheduled(now);
    source.setScheduledEndTime(now + engine::Time::unscaledDeltaTime());
    EXPECT_TRUE(source.isPlaying()) << "slice " << i;
    EXPECT_NEAR(source.time(), at, 1e-9);
    // The next frame moves the clock to the end time and stops the slice, which leaves the source
    // free for the next position.
    frames(1);
    EXPECT_FALSE(source.isPlaying()) << "slice " << i;
  }
}

}  // namespace
