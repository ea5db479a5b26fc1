// The sound channels: the music's volume easing on game time and its
// states, the effect, replay and dialogue channels with built-in clips,
// StopAll sparing the music, queued sounds of the content store played one
// after another, stopping a sound task, a sound that cannot be loaded, and
// the microphone level meter.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentStoreTest.h"
#include "framework/sound/SoundMgr.h"
#include "framework/sound/SoundService.h"
#include "framework/sound/SoundTask.h"
#include "framework/tasks/TaskService.h"
#include "platform/core/Paths.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Time.h"
#include "speech/WavUtility.h"

namespace {

// Samples per second of the test clips, so a clip of kRate samples lasts one second.
constexpr int kRate = 8000;

/// A mono WAV file of `seconds` of sound.
std::string wavBytes(double seconds) {
  // The length is a whole number of samples: 0.5 seconds make 4000.
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * kRate), 1, kRate);
  auto bytes = WavUtility::FromAudioClip(*clip);
  // Built from a range, so zero bytes inside the WAV data do not cut the string short.
  return {bytes.begin(), bytes.end()};
}

class SoundChannelsTest : public ContentStoreTest {
 protected:
  // The base is set up first; then the assets root is pointed at the temporary folder, so that
  // built-in names are looked up among the files a test writes. TearDown undoes this in reverse
  // order.
  void SetUp() override {
    ContentStoreTest::SetUp();
    core::Paths::setAssetsRoot(assets.path());
  }
  void TearDown() override {
    core::Paths::setAssetsRoot("");
    ContentStoreTest::TearDown();
  }

  /// A built-in clip "Sounds/<name>.wav".
  void builtIn(const std::string& name, double seconds = 1.0) { assets.write("Sounds/" + name + ".wav", wavBytes(seconds)); }

  // Asked for anew on each use instead of being stored, so no reference is carried from one test's
  // engine to the next.
  SoundMgr& mgr() { return SoundMgr::Instance(); }
  engine::AudioSource& music() { return *mgr().m_BackGroundSound; }
  // Null until the service has made its source, and again after distory(), so serviceSounds()
  // checks it first.
  engine::AudioSource* serviceSource() { return SoundService::Instance().m_audioSource.get(); }
  bool serviceSounds() { return serviceSource() && serviceSource()->isPlaying(); }

  bool runUntil(const std::function<bool()>& condition) { return eng().runUntil(condition); }

  // A member of the fixture, so the folder exists from before SetUp until after TearDown.
  TempFolder assets;
};

// ---- music -----------------------------------------------------------------

TEST_F(SoundChannelsTest, MusicStartsAtItsVolumeAndEasesTowardItsTargetOnGameTime) {
  builtIn("Effects/bgm");
  mgr().PlayBackGround("Effects/bgm", 0.8f);
  EXPECT_TRUE(log.contains("当前背景音乐Effects/bgm，音量为0.8"));
  EXPECT_TRUE(music().isPlaying());
  EXPECT_TRUE(music().loop());
  EXPECT_FLOAT_EQ(music().volume(), 0.8f) << "set at once, not eased";
  EXPECT_EQ(mgr().soundState, SoundState::Play);
  // Volume and target are equal after the start, so the easing has nothing to do.
  frames(10);
  EXPECT_FLOAT_EQ(music().volume(), 0.8f);

  // Ducked: about 64 % of the gap goes in a second, about 95 % in three.
  mgr().BackGroundVolumeLow();
  EXPECT_TRUE(log.contains("当前背景音乐，BackGroundVolumeLow"));
  // The share of the way still to go: 1 at the old volume, 0 at the target. On the way from 0.8 to
  // 0.001, a volume of about 0.289 gives 0.36.
  auto remaining = [&](float from, float to) { return (music().volume() - to) / (from - to); };
  frames(30);
  EXPECT_NEAR(remaining(0.8f, 0.001f), 0.36, 0.02);
  // Sixty more frames make three seconds in all. Each second leaves 0.36 of the gap, and 0.36 *
  // 0.36 * 0.36 is about 0.047.
  frames(60);
  EXPECT_NEAR(remaining(0.8f, 0.001f), 0.05, 0.01);

  // Game time stands still at time scale 0, and so does the easing.
  mgr().BackGroundVolumeDefault();
  EXPECT_TRUE(log.contains("当前背景音乐，BackGroundVolumeDefault"));
  // Read after the target has gone back to 0.8, so there is a wide gap to close. That the volume
  // stays put is due to the time scale alone.
  float held = music().volume();
  engine::Time::setTimeScale(0);
  frames(30);
  EXPECT_FLOAT_EQ(music().volume(), held);
  EXPECT_TRUE(music().isPlaying()) << "the music itself plays on";
  engine::Time::setTimeScale(1);
  // Three seconds leave about 5 % of a gap of roughly 0.76, some 0.04, which fits within the
  // tolerance of 0.05.
  frames(90);
  EXPECT_NEAR(music().volume(), 0.8f, 0.05f) << "back toward the default";

  // A new volume is both the default and the target.
  mgr().BackGroundVolume(0.4f);
  frames(150);
  EXPECT_NEAR(music().volume(), 0.4f, 0.01f);
  mgr().BackGroundVolumeLow();
  mgr().BackGroundVolumeDefault();
  // The restored target is 0.4 and not the 0.8 the music was started with, so setting a volume
  // also replaced the default.
  EXPECT_FLOAT_EQ(mgr().m_CurrentVolume, 0.4f);
}

TEST_F(SoundChannelsTest, DuckingAndRestoringWithinOneFrameLeavesTheMusicWhereItWas) {
  builtIn("Effects/bgm");
  mgr().PlayBackGround("Effects/bgm", 0.6f);
  frames(1);
  // No frame runs between the two calls. They change just the target, which is back at 0.6 before
  // the next easing step sees it.
  mgr().BackGroundVolumeLow();
  mgr().BackGroundVolumeDefault();
  // Checked frame by frame, as a short dip that recovered would not show in the final volume.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    ASSERT_FLOAT_EQ(music().volume(), 0.6f) << "frame " << i;
  }
}

TEST_F(SoundChannelsTest, PlayingMusicAfterDuckingResetsTheTarget) {
  builtIn("Effects/bgm");
  // Ducks before any music has been played. If this target outlived the start of the music, the
  // volume would sink from 0.3 during the 60 frames.
  mgr().BackGroundVolumeLow();
  mgr().PlayBackGround("Effects/bgm", 0.3f);
  EXPECT_FLOAT_EQ(music().volume(), 0.3f);
  frames(60);
  EXPECT_FLOAT_EQ(music().volume(), 0.3f);
  EXPECT_FLOAT_EQ(mgr().m_DefaultVolume, 0.3f);
}

TEST_F(SoundChannelsTest, InterruptedMusicComesBackButStoppedOrPausedMusicDoesNot) {
  builtIn("Effects/bgm", 4.0);
  mgr().PlayBackGround("Effects/bgm", 1);
  frames(1);
  // Called on the source itself, so soundState remains Play. The next frame finds a silent source
  // in that state and starts it again.
  music().stop();   // as the platform does, e.g. while the app is in the background
  frames(1);
  EXPECT_TRUE(music().isPlaying());

  // Goes through the manager, which changes the state as well. That is what keeps the following 30
  // frames from restarting the music.
  mgr().PauseBackGround();
  EXPECT_EQ(mgr().soundState, SoundState::Puase);
  // Taken once paused, so it can be compared with the position right after resuming, before any
  // frame moves it on.
  double heldAt = music().time();
  frames(30);
  EXPECT_FALSE(music().isPlaying());
  mgr().ResumeBackGround();
  EXPECT_EQ(mgr().soundState, SoundState::Play);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_NEAR(music().time(), heldAt, 1e-6) << "goes on where it was held";

  // Stopping sets a state of its own. Unlike paused music, stopped music does not sound within the
  // resuming call but after the next frame.
  mgr().StopBackGround();
  EXPECT_EQ(mgr().soundState, SoundState::Stop);
  frames(30);
  EXPECT_FALSE(music().isPlaying());
  // Resuming stopped music starts it again from the next frame.
  mgr().ResumeBackGround();
  frames(1);
  EXPECT_TRUE(music().isPlaying());
}

// ---- effects, replay, dialogue ------------------------------------------------

TEST_F(SoundChannelsTest, EffectsOverlapTheReplayLoopsAndDialogueLinesPlayOnce) {
  builtIn("Effects/btn", 0.5);
  builtIn("Effects/loop", 0.5);
  builtIn("Dialogs/hello", 0.5);
  // Two plays of the same effect overlap on one source, and each voice keeps its own volume. The
  // replay channel instead plays a looping clip at the volume of its source.
  mgr().PLaySoundEffect("Effects/btn", 0.5f);
  mgr().PLaySoundEffect("Effects/btn", 0.25f);
  mgr().PLaySoundEffectReplay("Effects/loop", 0.7f);
  mgr().PLaySoundDialogue("Dialogs/hello", 0.9f);
  // The logged line contains the volume, so the second play at 0.25 is not counted here.
  EXPECT_EQ(log.count("播放音效Effects/btn，音量为0.5"), 1u);
  EXPECT_EQ(log.count("播放音效Effects/loop，音量为0.7"), 1u);
  EXPECT_TRUE(log.contains("播放对白Dialogs/hello，音量为0.9"));

  auto effects = mgr().m_SoundEffect->voices();
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_FLOAT_EQ(effects[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(effects[1].volume, 0.25f);
  ASSERT_EQ(mgr().m_SoundDialogue->voices().size(), 1u);
  EXPECT_FLOAT_EQ(mgr().m_SoundDialogue->voices()[0].volume, 0.9f);
  EXPECT_FLOAT_EQ(mgr().m_SoundEffectReplay->volume(), 0.7f);

  frames(30);   // one second: every clip of half a second is over but the replay
  EXPECT_FALSE(mgr().m_SoundEffect->isPlaying());
  EXPECT_FALSE(mgr().m_SoundDialogue->isPlaying());
  EXPECT_TRUE(mgr().m_SoundEffectReplay->isPlaying());
  mgr().StopEffectReplay();
  EXPECT_FALSE(mgr().m_SoundEffectReplay->isPlaying());

  // A line already loaded plays the same way, without a log line.
  auto line = engine::AudioClip::create("line", kRate, 1, kRate);
  // Emptied so that the count below covers the next two calls: the one given a clip logs nothing,
  // the one given a name logs one line.
  log.clear();
  mgr().PLaySoundDialogue(line, 0.6f);
  mgr().PLaySoundDialogue("Dialogs/hello", 1);
  // A new line of dialogue does not cut off the one before it; both sound until
  // StopSoundDialogue() ends them together.
  EXPECT_EQ(mgr().m_SoundDialogue->oneShotCount(), 2);
  EXPECT_EQ(log.lines().size(), 1u);
  mgr().StopSoundDialogue();
  EXPECT_FALSE(mgr().m_SoundDialogue->isPlaying());
}

TEST_F(SoundChannelsTest, ANameWithoutAClipIsIgnoredSilentlyByEveryChannel) {
  builtIn("Effects/bgm");
  // Music is playing first, so that a failed request has something it could disturb.
  mgr().PlayBackGround("Effects/bgm", 0.5f);
  // The second way to fail: this file exists but cannot be decoded, whereas "Dialogs/none" has no
  // file at all.
  assets.write("Sounds/Effects/broken.wav", "RIFF....not a sound");
  // Cleared after the music's own start message, so any line found later comes from a failed call.
  log.clear();
  struct Case {
    const char* what;
    std::function<void(const std::string&)> call;
  };
  const std::vector<Case> cases = {
      {"music", [&](const std::string& n) { mgr().PlayBackGround(n, 1); }},
      {"effect", [&](const std::string& n) { mgr().PLaySoundEffect(n, 1); }},
      {"replay", [&](const std::string& n) { mgr().PLaySoundEffectReplay(n, 1); }},
      {"dialogue", [&](const std::string& n) { mgr().PLaySoundDialogue(n, 1); }},
  };
  for (const Case& c : cases) {
    for (std::string name : {"Dialogs/none", "Effects/broken"}) {
      c.call(name);
      EXPECT_TRUE(log.lines().empty()) << c.what << " " << name;
    }
  }
  // The failed music calls asked for volume 1. Clip and default volume must still be the old ones,
  // so the clip has to be found before anything is changed.
  EXPECT_FLOAT_EQ(mgr().m_DefaultVolume, 0.5f) << "the music is unchanged";
  EXPECT_EQ(music().clip()->name(), "bgm");
  EXPECT_EQ(mgr().m_SoundEffect->oneShotCount(), 0);
  EXPECT_FALSE(mgr().m_SoundEffectReplay->isPlaying());
  EXPECT_EQ(mgr().m_SoundDialogue->oneShotCount(), 0);
}

TEST_F(SoundChannelsTest, StopAllSilencesEveryChannelButTheMusic) {
  // Three seconds is far longer than the few frames run below, so a silent channel was stopped and
  // did not just run out.
  for (std::string name : {"Effects/bgm", "Effects/btn", "Effects/loop", "Dialogs/hello"}) builtIn(name, 3.0);
  mgr().PlayBackGround("Effects/bgm", 1);
  mgr().PLaySoundEffect("Effects/btn", 1);
  mgr().PLaySoundEffectReplay("Effects/loop", 1);
  mgr().PLaySoundDialogue("Dialogs/hello", 1);
  SoundService::Instance().play(engine::AudioClip::create("spoken", 3 * kRate, 1, kRate));
  frames(3);

  // No frame runs between this reading and the comparison, so the position must match exactly; a
  // restart would put it back to the beginning.
  double musicAt = music().time();
  mgr().StopAll();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_DOUBLE_EQ(music().time(), musicAt) << "not even restarted";
  EXPECT_FALSE(mgr().m_SoundEffect->isPlaying());
  EXPECT_FALSE(mgr().m_SoundEffectReplay->isPlaying());
  EXPECT_FALSE(mgr().m_SoundDialogue->isPlaying());
  EXPECT_FALSE(serviceSounds());
  // A few more frames show that StopAll left the state at Play and that the music is not stopped
  // later either.
  frames(5);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(mgr().soundState, SoundState::Play);
}

// ---- the service channel and its meter ---------------------------------------

TEST_F(SoundChannelsTest, TheServicePlaysOneClipAtATimeAndRemakesItsSourceAfterDistory) {
  SoundService& service = SoundService::Instance();
  EXPECT_EQ(service.sceneObject().name(), "SoundService");
  EXPECT_EQ(mgr().sceneObject().name(), "SoundMgr");
  EXPECT_TRUE(mgr().sceneObject().survivesSceneLoads());

  service.stop();   // makes the source when there is none
  ASSERT_NE(serviceSource(), nullptr);
  service.play(engine::AudioClip::create("first", kRate, 1, kRate));
  // Replaces the first clip instead of joining it, unlike the effect and dialogue channels: one
  // voice is left, and it is the second clip.
  service.play(engine::AudioClip::create("second", kRate, 1, kRate));
  ASSERT_EQ(serviceSource()->voices().size(), 1u);
  EXPECT_EQ(serviceSource()->voices()[0].clip->name(), "second");

  // Kept for comparing addresses alone; it must not be dereferenced once distory() has run.
  engine::AudioSource* old = serviceSource();
  service.distory();
  EXPECT_EQ(serviceSource(), nullptr);
  service.play(engine::AudioClip::create("third", kRate, 1, kRate));
  ASSERT_NE(serviceSource(), nullptr);
  EXPECT_NE(serviceSource(), old);
  EXPECT_TRUE(serviceSounds());
}

TEST_F(SoundChannelsTest, TheMeterReportsTheSignedPeakEveryTwentyFirstFrame) {
  SoundService& service = SoundService::Instance();
  // Starts without devices, so the first StartGetVolume() has nothing to record from and leaves
  // the recording null.
  engine::Microphone::removeAllDevices();
  service.StartGetVolume();
  EXPECT_EQ(service.mMicrophoneRecode, nullptr) << "no microphone, no recording";

  auto capture = std::make_shared<engine::QueuedCapture>();
  engine::Microphone::addDevice("Test Mic", capture);
  service.StartGetVolume();
  ASSERT_NE(service.mMicrophoneRecode, nullptr);
  auto recording = service.mMicrophoneRecode;
  // A repeated start must not replace the recording, or the samples gathered so far would be lost.
  service.StartGetVolume();
  EXPECT_EQ(service.mMicrophoneRecode, recording) << "a running recording is kept";
  EXPECT_EQ(service.mDeviceName, "Test Mic");
  EXPECT_FLOAT_EQ(service.GetVolume(), 0) << "fewer than 127 samples so far";

  // Loud negative samples with a small positive one every tenth: the peak is the positive one.
  std::vector<float> samples(44100);
  // By magnitude the peak would be 0.9, by sign it is 0.25. Any 127 samples in a row hold at least
  // twelve of the positive ones, so the result does not depend on where the window falls.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = i % 10 == 0 ? 0.25f : -0.9f;
  capture->push(samples);
  std::vector<float> reports;
  service.SoundVolume = [&](float v) { reports.push_back(v); };
  // Starts the frame count afresh, so the first report comes on the 21st frame from here: 20
  // frames bring none, one more brings it, and the next needs another 21.
  service.count = 0;
  frames(20);
  EXPECT_TRUE(reports.empty());
  frames(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0], 0.25f);
  frames(21);
  EXPECT_EQ(reports.size(), 2u);

  // Only negative samples read as silence.
  capture->push(std::vector<float>(44100, -0.5f));
  frames(21);
  ASSERT_EQ(reports.size(), 3u);
  // The peak does not go below 0, so a loud signal with only negative samples reports the same as
  // silence.
  EXPECT_FLOAT_EQ(reports[2], 0);

  // Ends the recording on the device and drops the clip. Without a clip the volume reads 0.
  service.StopGetVolume();
  EXPECT_EQ(service.mMicrophoneRecode, nullptr);
  EXPECT_FALSE(engine::Microphone::isRecording("Test Mic"));
  EXPECT_FLOAT_EQ(service.GetVolume(), 0);
}

// ---- sound tasks ---------------------------------------------------------------

class SoundTaskTest : public SoundChannelsTest {
 protected:
  // Records what a task calls back. The labels written are "init", "clip", "no clip" and "end",
  // with the length kept separately; -1 marks a value that has not arrived. The callbacks hold a
  // reference to the probe, so it must live as long as they can be called.
  struct Probe {
    std::vector<std::string> events;   // "init 1", "clip a", "end", in order
    float length = -1;
    double endedAt = -1;
  };

  /// A sound task on `path` that records what reaches it into `probe`.
  std::shared_ptr<SoundTask> task(const std::string& path, Probe& probe) {
    // The callbacks are passed in the order end, init, clip, which is not the order they arrive
    // in: a sound that plays gives init, clip, end.
    return std::make_shared<SoundTask>(
        path, [&probe] {
          probe.events.push_back("end");
          probe.endedAt = engine::Time::time();
        },
        [&probe](float length) {
          probe.length = length;
          probe.events.push_back("init");
        },
        [&probe](std::shared_ptr<engine::AudioClip> clip) { probe.events.push_back(clip ? "clip" : "no clip"); });
  }
  // True from the moment the clip is handed over until the end is reported, as it looks at the
  // last event. Waiting for it leaves a test in the middle of the sound.
  bool plays(const Probe& probe) { return !probe.events.empty() && probe.events.back() == "clip"; }
  TaskService& mainQueue() { return TaskService::Instance(); }
  using Events = std::vector<std::string>;
};

TEST_F(SoundTaskTest, QueuedSoundsPlayOneAfterAnotherForTheirLength) {
  serve("sound/a.wav", wavBytes(1.0));
  serve("sound/b.wav", wavBytes(0.5));
  Probe a, b;
  auto first = task("sound/a.wav", a);
  auto second = task("sound/b.wav", b);
  first->start();
  second->start();
  // On an idle queue the first task becomes the current one within start(). The length counts
  // those still waiting and not the one running, hence 1 for two tasks.
  EXPECT_EQ(mainQueue().task, first);
  EXPECT_EQ(mainQueue().getTaskLength(), 1);

  ASSERT_TRUE(runUntil([&] { return plays(a); }));
  double startedAt = engine::Time::time();
  EXPECT_FLOAT_EQ(a.length, 1.0f);
  EXPECT_TRUE(serviceSounds());
  EXPECT_EQ(serviceSource()->clip()->name(), "a");
  // Half a second, so the first sound is still playing. The second has not even been fetched,
  // because loading is part of its turn.
  frames(15);
  EXPECT_EQ(fetches("sound/b.wav"), 0u) << "the next sound waits for this one";
  EXPECT_TRUE(a.events.size() == 2 && b.events.empty());

  ASSERT_TRUE(runUntil([&] { return !b.events.empty() && b.events.back() == "end"; }));
  EXPECT_EQ(a.events, (Events{"init", "clip", "end"}));
  EXPECT_EQ(b.events, (Events{"init", "clip", "end"}));
  // The wait is measured from the clip's arrival. The tolerance of 0.1 seconds is three frames.
  EXPECT_NEAR(a.endedAt - startedAt, 1.0, 0.1) << "ends after the clip's length";
  EXPECT_GE(b.endedAt - a.endedAt, 0.5);
  EXPECT_TRUE(std::filesystem::exists(cached("sound/a.wav"))) << "kept in the local cache";
  EXPECT_EQ(mainQueue().task, nullptr);

  // A finished task may be stopped again; the end is not reported a second time.
  first->stop();   // after the end: nothing
  EXPECT_EQ(a.events.size(), 3u);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(SoundTaskTest, StoppingThePlayingSoundGoesOnAtOnceAndNeverCallsBack) {
  // Ten seconds, so the stop falls within the sound and the step's wait is still pending.
  serve("sound/long.wav", wavBytes(10.0));
  serve("sound/next.wav", wavBytes(0.5));
  Probe a, b;
  auto first = task("sound/long.wav", a);
  auto second = task("sound/next.wav", b);
  first->start();
  second->start();
  ASSERT_TRUE(runUntil([&] { return plays(a); }));

  first->stop();
  EXPECT_TRUE(first->IsExit);
  EXPECT_EQ(mainQueue().task, second) << "the next sound starts loading at once";
  // Stopping lets go of the callback and the timer, so the pending wait has nothing left to call.
  EXPECT_EQ(first->m_callback, nullptr);
  EXPECT_EQ(first->Timer, nullptr);
  EXPECT_FALSE(serviceSounds());

  ASSERT_TRUE(runUntil([&] { return !b.events.empty() && b.events.back() == "end"; }));
  // Eleven seconds, longer than the whole stopped sound. An end that was merely late would have
  // arrived by now.
  frames(330);   // past the stopped sound's length
  EXPECT_EQ(a.events, (Events{"init", "clip"}));
  EXPECT_EQ(b.events, (Events{"init", "clip", "end"}));
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(SoundTaskTest, AStoppedTaskIgnoresItsClipAndAStoppedWaitingTaskNeverRuns) {
  serve("sound/a.wav", wavBytes(1.0));
  serve("sound/b.wav", wavBytes(1.0));
  serve("sound/c.wav", wavBytes(0.5));

  // Stopped while its clip is on the way.
  Probe a, c;
  auto loading = task("sound/a.wav", a);
  loading->start();
  // No frame runs between start and stop, so the clip cannot have been delivered yet. The task
  // reports neither a clip nor an end, and it gives up its place so that the next sound can load.
  loading->stop();
  auto after = task("sound/c.wav", c);
  after->start();
  ASSERT_TRUE(runUntil([&] { return plays(c); }));
  EXPECT_TRUE(a.events.empty());
  EXPECT_EQ(serviceSource()->clip()->name(), "c");

  // Stopped while waiting: it never loads, and the sound playing now goes on.
  Probe b;
  auto waiting = task("sound/b.wav", b);
  waiting->start();
  // The waiting task is taken out of the queue. It must not silence the service, whose source is
  // playing another task's clip at this moment.
  waiting->stop();
  EXPECT_EQ(mainQueue().getTaskLength(), 0);
  EXPECT_TRUE(serviceSounds());
  ASSERT_TRUE(runUntil([&] { return !c.events.empty() && c.events.back() == "end"; }));
  // Runs on after the last sound, when a task left in the queue would have had its turn.
  frames(60);
  EXPECT_TRUE(b.events.empty());
  EXPECT_EQ(fetches("sound/b.wav"), 0u);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(SoundTaskTest, ASoundThatCannotBeLoadedCallsBackAtOnceAndTheSequenceGoesOn) {
  serve("sound/after.wav", wavBytes(0.5));
  serve("sound/broken.wav", "RIFF....not a sound");
  serve("sound/missing.wav", "not found", 404);
  // The two sounds fail at different points, one at the fetch with status 404 and the other at
  // decoding, and must look the same to the caller.
  for (std::string path : {"sound/missing.wav", "sound/broken.wav"}) {
    SCOPED_TRACE(path);
    Probe failed, next;
    // The test keeps no pointer to these tasks, so whatever start() sets going has to keep them
    // alive until they end.
    task(path, failed)->start();
    task("sound/after.wav", next)->start();
    ASSERT_TRUE(runUntil([&] { return !failed.events.empty(); }));
    // A failed sound reports its end without an init or a clip. Callers cannot rely on having
    // received a length first.
    EXPECT_EQ(failed.events, (Events{"end"}));
    EXPECT_EQ(next.events.size(), 0u) << "the next one is only now loading";
    ASSERT_TRUE(runUntil([&] { return !next.events.empty() && next.events.back() == "end"; }));
    EXPECT_EQ(next.events, (Events{"init", "clip", "end"}));
  }
  // A task run directly, without a queue, calls back the same way.
  Probe direct;
  auto alone = task("sound/missing.wav", direct);
  // Bypasses the queue, so the end has to be reported by the task itself and not by the queue
  // moving on.
  alone->execute();
  ASSERT_TRUE(runUntil([&] { return !direct.events.empty(); }));
  EXPECT_EQ(direct.events, (Events{"end"}));
  EXPECT_TRUE(alone->IsExit);
  // This message would mean that the task was ended twice; one failure must end it once.
  EXPECT_EQ(log.count("SoundTask::执行了两次结束任务."), 0u);
}

TEST_F(SoundTaskTest, TheStepWaitsOnGameTimeWhileTheSoundRunsOnUnscaledTime) {
  serve("sound/a.wav", wavBytes(1.0));
  Probe a;
  task("sound/a.wav", a)->start();
  ASSERT_TRUE(runUntil([&] { return plays(a); }));
  engine::Time::setTimeScale(0);
  // Two seconds of frames at time scale 0. The clip of one second runs out, since sound ignores
  // the scale, but the task's wait has not advanced.
  frames(60);
  EXPECT_FALSE(serviceSounds()) << "the sound is over";
  EXPECT_EQ(a.events.size(), 2u) << "the step still waits";
  engine::Time::setTimeScale(1);
  // The wait needs its full second of game time, 30 frames, now that time moves again; five more
  // are to spare.
  frames(35);
  EXPECT_EQ(a.events.back(), "end");
}

}  // namespace
