// The mixer without a device: snapshots of real audio sources in a
// simulated engine summed at their volumes, pause, a one-shot over a loop,
// wrapping and ends, channel mapping, clamping and resampling; the player
// that carries voices on between snapshots; the capture buffer that feeds
// a recording.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/CaptureBuffer.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SnapshotPlayer.h"
#include "platform/audio/VoiceSnapshot.h"
#include "platform/engine/AudioSource.h"
#include "support/EngineTest.h"

namespace {

using audio::MixFormat;
using audio::MixVoice;
using engine::AudioClip;
using engine::AudioSource;

// One engine frame lasts 1/30 s, so at 3000 Hz a source moves 3000 / 30 = 100 sample frames per
// step. Positions stay whole numbers, and expected values can be read straight from the clip
// without interpolation.
constexpr int kRate = 3000;   // 100 sample frames per simulated frame

/// A mono clip whose frame i holds f(i).
template <class F>
std::shared_ptr<AudioClip> clipOf(int frames, F f, int rate = kRate, int channels = 1) {
  auto clip = AudioClip::create("clip", frames, channels, rate);
  std::vector<float> data(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  // With more than one channel, f gets the index of the interleaved sample and not of the frame:
  // for a stereo clip f(0) and f(1) are the left and right of frame 0, f(2) and f(3) those of
  // frame 1.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = f(static_cast<int>(i));
  clip->setData(data, 0);
  return clip;
}

std::shared_ptr<AudioClip> constant(float value, int frames) {
  return clipOf(frames, [value](int) { return value; });
}

std::shared_ptr<AudioClip> tone(double hz, int rate, double seconds) {
  return clipOf(static_cast<int>(seconds * rate),
                [=](int i) { return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate)); }, rate);
}

std::vector<float> mix(const std::vector<MixVoice>& voices, int frames, MixFormat format = {kRate, 2}, double offset = 0) {
  // The buffer starts at 99, far outside the range of a mix, so a mixer that added to what was
  // there, or left samples unwritten, would fail the comparisons.
  std::vector<float> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(format.channels), 99.0f);
  audio::mixVoices(voices, offset, format, out);
  return out;
}

int signChanges(const std::vector<float>& mono) {
  int changes = 0;
  for (std::size_t i = 1; i < mono.size(); ++i)
    if ((mono[i - 1] < 0) != (mono[i] < 0)) ++changes;
  return changes;
}

class MixerTest : public EngineTest {
 protected:
  AudioSource& source(std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = false) {
    auto& s = engine::createObject("Sound").addComponent<AudioSource>();
    s.setClip(std::move(clip));
    s.setVolume(volume);
    s.setLoop(loop);
    return s;
  }
  // Gives just the voices. A test that also needs the engine time at which they were taken calls
  // takeSnapshot itself.
  std::vector<MixVoice> snapshot() { return audio::takeSnapshot(eng()).voices; }
};

TEST_F(MixerTest, TwoSourcesSumTheirClipsAtTheirVolumesFromWhereTheyStand) {
  // The two clips are chosen so that their weighted sum stays well below 1 and clamping can't hide
  // an error. The second repeats after 7 samples, which doesn't divide 100, so reading it one
  // engine frame too early or too late gives other values.
  auto ramp = clipOf(kRate, [](int i) { return i / 4000.0f; });
  auto wave = clipOf(kRate, [](int i) { return (i % 7) / 10.0f - 0.3f; });
  source(ramp, 0.5f).play();
  frames(3);                      // the ramp stands at frame 300
  source(wave, 0.25f).play();
  frames(1);                      // ramp at 400, wave at 100

  const audio::VoiceSnapshot snap = audio::takeSnapshot(eng());
  // Three frames before the second play() and one after it make 4 steps of 1/30 s. The clock
  // counts them all, while each voice has its own time since it was started.
  EXPECT_NEAR(snap.clock, 4.0 / 30, 1e-9);
  ASSERT_EQ(snap.voices.size(), 2u);
  const std::vector<float> out = mix(snap.voices, 200);
  for (int f = 0; f < 200; ++f) {
    const float want = 0.5f * ramp->data()[static_cast<std::size_t>(400 + f)] + 0.25f * wave->data()[static_cast<std::size_t>(100 + f)];
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * f)], want, 1e-4) << f;
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * f + 1)], want, 1e-4) << "a mono clip on both channels, frame " << f;
  }
}

TEST_F(MixerTest, SnapshotTakesEnabledSourcesOnActiveObjectsAndLoopsOnlyTheirOwnClips) {
  AudioSource& looping = source(constant(0.1f, kRate), 1, true);
  looping.play();
  looping.playOneShot(constant(0.2f, kRate));
  AudioSource& disabled = source(constant(0.3f, kRate));
  disabled.play();
  AudioSource& hidden = source(constant(0.4f, kRate));
  hidden.play();
  // Both are switched off only after play(), so the snapshot is tested on sources that had been
  // started. The two voices that remain belong to the looping source: its clip first, then its
  // one-shot.
  disabled.setEnabled(false);
  hidden.sceneObject().setActive(false);
  frames(1);

  const std::vector<MixVoice> voices = snapshot();
  ASSERT_EQ(voices.size(), 2u) << "a disabled source and one on an inactive object sound nothing";
  EXPECT_TRUE(voices[0].loop) << "the looping source's clip";
  EXPECT_FALSE(voices[1].loop) << "a one-shot never loops, whatever its source does";
  EXPECT_NEAR(voices[0].time, 1.0 / 30, 1e-9);
}

TEST_F(MixerTest, PauseSilencesEverythingTheSourceHoldsUntilUnpause) {
  AudioSource& s = source(constant(0.5f, kRate));
  s.play();
  s.playOneShot(constant(0.25f, kRate));
  frames(1);
  s.pause();
  const std::vector<MixVoice> held = snapshot();
  // Paused voices stay in the snapshot, so the silence checked next comes from the mixer passing
  // over them and not from an empty list. The 200 zeros are 100 frames on 2 channels.
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(mix(held, 100), std::vector<float>(200, 0.0f));

  s.unpause();
  EXPECT_NEAR(mix(snapshot(), 100)[0], 0.75f, 1e-6);
}

TEST_F(MixerTest, OneShotSoundsOverTheLoopAndEndsWhileTheLoopGoesOn) {
  source(constant(0.25f, 300), 1, true).play();   // a loop of 0.1 s
  // The loop now stands at frame 200 of 300, so the 600 frames mixed below run over its end twice,
  // at output frames 100 and 400. The one-shot is started after this step and therefore begins at
  // output frame 0.
  frames(2);
  // This source has no clip of its own, which playOneShot doesn't need. For the first 150 frames
  // the mix is 0.25 + 0.5 = 0.75, then 0.25 from the loop alone.
  AudioSource& shots = source(nullptr);
  shots.playOneShot(constant(0.5f, 150));          // 0.05 s
  const std::vector<float> out = mix(snapshot(), 600);
  for (int f = 0; f < 600; ++f)
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * f)], f < 150 ? 0.75f : 0.25f, 1e-6) << f;
}

TEST_F(MixerTest, LoopWrapsToItsStartAndAOneShotIsSilentAfterItsEnd) {
  auto ramp = clipOf(300, [](int i) { return i / 1000.0f; });
  for (const bool loop : {true, false}) {
    // A voice's time is in seconds. Starting at frame 290 of 300 leaves 10 frames before the end:
    // output frame 9 holds 0.299, frame 10 holds 0 either way, and frame 25 holds 0.015 when
    // looping and 0 when not.
    const std::vector<MixVoice> voices{MixVoice{ramp, 290.0 / kRate, 1, loop, false}};
    const std::vector<float> out = mix(voices, 30, {kRate, 1});
    for (int f = 0; f < 30; ++f) {
      const float want = f < 10 ? (290 + f) / 1000.0f : (loop ? (f - 10) / 1000.0f : 0.0f);
      ASSERT_NEAR(out[static_cast<std::size_t>(f)], want, 1e-6) << "loop " << loop << ", frame " << f;
    }
  }
  // Far past the end, as a device that ran on since the snapshot sees it.
  const std::vector<MixVoice> late{MixVoice{ramp, 0, 1, true, false}};
  // The clip lasts 0.1 s, so this offset is ten whole loops and 5 frames: 3005 modulo 300 gives
  // frame 5.
  EXPECT_NEAR(mix(late, 1, {kRate, 1}, 10 * 0.1 + 5.0 / kRate)[0], 5 / 1000.0f, 1e-6);
  // A negative position has to wrap to the front as well. The offset is -2993 frames; fmod leaves
  // -293, and only after adding the length of 300 does it become frame 7.
  EXPECT_NEAR(mix(late, 1, {kRate, 1}, -1.0 + 7.0 / kRate)[0], 7 / 1000.0f, 1e-6) << "and backwards, before the snapshot";
}

TEST_F(MixerTest, ChannelsMapFromClipToDevice) {
  // Stereo frames (0.2, 0.6); a mono clip of 0.4.
  auto stereo = clipOf(10, [](int i) { return i % 2 ? 0.6f : 0.2f; }, kRate, 2);
  auto mono = constant(0.4f, 10);
  struct Case {
    const char* what;
    std::shared_ptr<AudioClip> clip;
    int deviceChannels;
    std::vector<float> frame;
  };
  // The buffer's size follows the device's channel count, not the clip's. Averaging stereo to mono
  // gives (0.2 + 0.6) / 2 = 0.4, while a plain sum would give 0.8.
  const Case cases[] = {
      {"stereo to stereo keeps left and right", stereo, 2, {0.2f, 0.6f}},
      {"stereo to mono averages", stereo, 1, {0.4f}},
      {"mono to stereo on both", mono, 2, {0.4f, 0.4f}},
      {"stereo to surround leaves the rear silent", stereo, 4, {0.2f, 0.6f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const std::vector<float> out = mix({MixVoice{c.clip, 0, 1, false, false}}, 1, {kRate, c.deviceChannels});
    ASSERT_EQ(out.size(), c.frame.size()) << c.what;
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.frame[i], 1e-6) << c.what;
  }
}

TEST_F(MixerTest, SumIsClampedAndSilentVoicesAddNothing) {
  auto loud = constant(0.8f, 10);
  auto low = constant(-0.8f, 10);
  // The sum is 1.6 and is cut to exactly 1, hence the exact comparison. The next line does the
  // same at the lower limit.
  EXPECT_EQ(mix({{loud, 0, 1, false, false}, {loud, 0, 1, false, false}}, 1)[0], 1.0f);
  EXPECT_EQ(mix({{low, 0, 1, false, false}, {low, 0, 1, false, false}}, 1)[0], -1.0f);
  EXPECT_EQ(mix({{loud, 0, 0, false, false}, {nullptr, 0, 1, false, false}}, 1)[0], 0.0f) << "volume 0 and no clip";
  // A voice that doesn't loop is silent at a negative position, here half a second before its
  // first sample. This differs from the looping clip in the wrapping test, which reads backwards
  // into its own end.
  EXPECT_EQ(mix({{loud, 0, 1, false, false}}, 1, {kRate, 2}, -0.5)[0], 0.0f) << "before its start";
}

TEST_F(MixerTest, ResamplingKeepsATonesFrequency) {
  struct Case {
    int clipRate;
    int deviceRate;
  };
  // The pairs cover rates going up and down, with ratios that are not whole numbers. Even at 8000
  // Hz a 440 Hz tone has about 18 samples per period, enough to find its crossings and its peak.
  for (const Case c : {Case{22050, 48000}, Case{44100, 48000}, Case{48000, 8000}, Case{16000, 44100}}) {
    // One second of 440 Hz crosses zero 880 times.
    const std::vector<MixVoice> voices{MixVoice{tone(440, c.clipRate, 1.2), 0, 1, false, false}};
    std::vector<float> out = mix(voices, c.deviceRate, {c.deviceRate, 1});
    // The tone starts at 0, which signChanges takes as positive, so the crossing at the very start
    // isn't counted. The tolerance of 2 allows for that and for rounding at the edges. The clip
    // lasts 1.2 s, so it can't end within the second mixed.
    EXPECT_NEAR(signChanges(out), 880, 2) << c.clipRate << " Hz to " << c.deviceRate << " Hz";
    // Linear interpolation keeps the amplitude close where the device's rate is high enough.
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f) << c.clipRate << " Hz to " << c.deviceRate << " Hz";
  }
}

TEST(SnapshotPlayerTest, DeviceBuffersContinueTheSnapshotWithoutAJump) {
  auto ramp = clipOf(kRate, [](int i) { return i / 4000.0f; });
  auto first = std::make_unique<audio::VoiceSnapshot>();
  first->voices.push_back(MixVoice{ramp, 0.1, 1, false, false});
  first->clock = 5.0;

  audio::SnapshotPlayer player({kRate, 1});
  std::vector<float> out(100);
  player.render(out);
  EXPECT_EQ(out, std::vector<float>(100, 0.0f)) << "silence before the first snapshot";

  // adopt returns the snapshot it replaces, and there is none yet, so the result is null.
  EXPECT_EQ(player.adopt(std::move(first)), nullptr);
  std::vector<float> whole;
  for (int buffer = 0; buffer < 3; ++buffer) {
    player.render(out);
    whole.insert(whole.end(), out.begin(), out.end());
  }
  // The voice starts at 0.1 s, which is frame 300. Joining three buffers of 100 puts their seams
  // at 100 and 200, where a player that restarted the snapshot for a new buffer would jump back to
  // 300 / 4000.
  for (int f = 0; f < 300; ++f) ASSERT_NEAR(whole[static_cast<std::size_t>(f)], (300 + f) / 4000.0f, 1e-6) << f;
  // The time counts from the adopted snapshot: 3 x 100 / 3000 = 0.1 s. Neither the silent buffer
  // rendered before it nor the snapshot's clock of 5.0 is part of it.
  EXPECT_NEAR(player.elapsed(), 0.1, 1e-9);
}

TEST(SnapshotPlayerTest, NextSnapshotIsTakenUpWhereTheDeviceStandsUnlessItDriftedFar) {
  auto ramp = clipOf(kRate, [](int i) { return i / 4000.0f; });
  struct Case {
    const char* what;
    double clock;              // of the second snapshot, the first was at 0 with the clip at 0
    float firstSample;
  };
  // Small differences between the two clocks must not be heard. At clock 0.02 the snapshot puts
  // the clip at frame 60 and at 0.05 at frame 150, yet the device goes on at its own frame 100. At
  // 0.5 the gap is about 467 ms, so the player gives up its count and starts at 0.5 x 3000 = 1500.
  const Case cases[] = {
      // The device has played 100 frames (33 ms) of the first snapshot.
      {"engine behind the device: the device's count holds", 0.02, 100 / 4000.0f},
      {"engine ahead of the device", 0.05, 100 / 4000.0f},
      {"a stall: starts at the snapshot's times", 0.5, 1500 / 4000.0f},
  };
  for (const Case& c : cases) {
    audio::SnapshotPlayer player({kRate, 1});
    auto first = std::make_unique<audio::VoiceSnapshot>();
    first->voices.push_back(MixVoice{ramp, 0, 1, false, false});
    player.adopt(std::move(first));
    std::vector<float> out(100);
    player.render(out);

    auto second = std::make_unique<audio::VoiceSnapshot>();
    second->voices.push_back(MixVoice{ramp, c.clock, 1, false, false});
    second->clock = c.clock;
    auto replaced = player.adopt(std::move(second));
    ASSERT_NE(replaced, nullptr) << "handed back for the main thread to free";
    player.render(out);
    EXPECT_NEAR(out[0], c.firstSample, 1e-6) << c.what;
  }
}

TEST(CaptureBufferTest, ShortReadsArePaddedWithSilenceAndTheRestComesLater) {
  audio::CaptureBuffer buffer(1000);
  buffer.begin(1000);
  buffer.push(std::vector<float>{0.1f, 0.2f, 0.3f});
  std::vector<float> out(5);
  // The read fills the whole span even though two samples are missing. The padding isn't charged
  // against later input: the next push is read from its first sample, 0.4.
  buffer.read(out);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f, 0.3f, 0, 0}));
  buffer.push(std::vector<float>{0.4f, 0.5f});
  out.assign(2, 9.0f);
  buffer.read(out);
  EXPECT_EQ(out, (std::vector<float>{0.4f, 0.5f})) << "nothing lost or skipped across reads";
  EXPECT_EQ(buffer.backlog(), 0u);
}

TEST(CaptureBufferTest, ReadsAtTheRecordingsFrequency) {
  struct Case {
    int deviceRate;
    int recordingRate;
    std::vector<float> want;   // from a device ramp 0, 0.1, 0.2, ...
  };
  // Going from 3000 to 1000 Hz reads device samples 0, 3, 6 and 9. Going from 1000 to 2000 Hz
  // moves half a sample at a time, so the second value lies midway between 0 and 0.1.
  const Case cases[] = {
      {3000, 1000, {0.0f, 0.3f, 0.6f, 0.9f}},
      {1000, 2000, {0.0f, 0.05f, 0.1f, 0.15f}},
  };
  for (const Case& c : cases) {
    audio::CaptureBuffer buffer(c.deviceRate);
    buffer.begin(c.recordingRate);
    std::vector<float> ramp;
    for (int i = 0; i < 12; ++i) ramp.push_back(i / 10.0f);
    buffer.push(ramp);
    std::vector<float> out(4);
    buffer.read(out);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.want[i], 1e-6) << c.deviceRate << " to " << c.recordingRate;
  }
}

TEST(CaptureBufferTest, BeginDropsWhatCameBeforeAndTheBacklogStaysBounded) {
  audio::CaptureBuffer buffer(1000);
  buffer.push(std::vector<float>(10, 0.7f));
  // begin marks the start of a recording, so the ten samples pushed before it are dropped and the
  // read below finds only padding.
  buffer.begin(1000);
  std::vector<float> out(3, 9.0f);
  buffer.read(out);
  EXPECT_EQ(out, std::vector<float>(3, 0.0f)) << "nothing from before the recording";

  // Two seconds pushed and never read: only the latest half second waits.
  std::vector<float> ramp(2000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
  buffer.push(ramp);
  // Half a second at 1000 Hz is 500 samples. The oldest are thrown away first, so of the 2000
  // pushed the next one read is number 1500, with the value 0.75.
  EXPECT_EQ(buffer.backlog(), 500u);
  out.assign(1, 9.0f);
  buffer.read(out);
  EXPECT_NEAR(out[0], 1500 / 2000.0f, 1e-6);
}

}  // namespace
