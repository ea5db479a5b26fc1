// The talking mascot on the simulated clock: a flight's plays, callback and
// end at their times, both log lines, the subtitle, holding the crow while
// the clip repeats, stopping, a flight replacing another, a repeat count of
// 0, a missing clip, and downloads that arrive for a flight that is over.
//
// The clips are our own: a temporary assets root links the real UI packages
// and templates and adds a 2-second clip under Sounds/Dialogs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/ContentStoreTest.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Paths.h"
#include "platform/engine/Armature.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "speech/WavUtility.h"
#include "ui/ViewCom/UI_BirdDGAni.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/characters/DragonBoneAniBase.h"
#include "world/dialogue/Dialogue.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

namespace fs = std::filesystem;
using Pronouncer = InervalAnimation2DMgr::Pronouncer;

// The simulated clock moves in steps of a thirtieth of a second. An event due at 2.8 s falls on
// frame 84, but one due at 4.35 s is first seen on frame 131, at about 4.367 s.
constexpr double kFrame = 1.0 / 30;
constexpr double kSlack = kFrame + 1e-6;   // a time is met in the first frame at or after it
// The UI root is 1080 wide and the mascot 900: a flight runs from 1080 + 400
// to -400 - 900, and Stop parks it at 1080 + 300.
constexpr float kEntryX = 1480;
// The way from 1480 to -1300 is 2780 units, so an 8.7 s flight covers about 320 units a second,
// nearly 11 a frame.
constexpr float kExitX = -1300;
constexpr float kParkX = 1380;
constexpr float kHeight = 300;

// Builds a mono WAV in memory. The sample count is the seconds times the rate, so 2.0 gives 16000
// samples. The flight's whole schedule follows from the clip's length, so another length here
// moves the expected times in the tests.
std::string wavBytes(double seconds) {
  constexpr int kRate = 8000;
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * kRate), 1, kRate);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// A timed test starts a flight, calls mark() before stepping a frame, then runTo(), and compares
// plays, hiddenAt and the times its callbacks noted. The fixture does not clear plays or hiddenAt
// between flights, so a test that loops over cases has to do it where it matters.
class MascotTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    // Sounds is left out of the links so that the write below creates a real folder in the
    // temporary root. Through a link, the test clips would land in the real assets. The loop must
    // run before setAssetsRoot, while assetsRoot() still gives the real root.
    for (const auto& entry : fs::directory_iterator(core::Paths::assetsRoot()))
      if (entry.path().filename() != "Sounds") fs::create_symlink(entry.path(), fs::path(assets.path()) / entry.path().filename());
    assets.write("Sounds/Dialogs/apple.wav", wavBytes(2.0));
    core::Paths::setAssetsRoot(assets.path());
    // The package is loaded through the new root and its view classes are bound before the manager
    // is asked for its mascot. A failed ASSERT in SetUp skips the test body, which matters because
    // mascot() dereferences the reference unchecked.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    // The entry, exit and park positions above are worked out for this width.
    ASSERT_EQ(gui::UIRoot::inst().width(), 1080.0f);
    ASSERT_NE(mgr().UI_BirdDGAni.get(), nullptr);
  }
  void TearDown() override {
    // The override is undone while the temporary folder still exists, since the assets member is
    // destroyed with the fixture, after TearDown.
    core::Paths::setAssetsRoot("");
    ContentStoreTest::TearDown();
  }

  InervalAnimation2DMgr& mgr() { return InervalAnimation2DMgr::Instance(); }
  ViewCom::UI_BirdDGAni& mascot() { return *mgr().UI_BirdDGAni.get(); }
  engine::AudioSource& dialogue() { return *SoundMgr::Instance().m_SoundDialogue; }
  const std::string& crowAnimation() { return mgr().dragonBoneAniBase->Animation()->lastAnimationName(); }
  const std::string& subtitle() { return mascot().Title->Com->Title->text(); }

  double now() const { return engine::Time::time() - m_start; }
  /// Marks the start of a flight: times below are counted from here.
  void mark() {
    m_start = engine::Time::time();
    // Sampling here, before a frame passes, is what records a play begun by the start call itself
    // as time 0. Were runTo() the first to sample, that voice would already have advanced and the
    // play would be missed.
    sample();
  }
  /// A callback that notes when it runs.
  std::function<void()> noting(std::vector<double>& at) {
    // The callback keeps a reference to the vector, so the vector has to live as long as the
    // flight may still call back.
    return [this, &at] { at.push_back(now()); };
  }
  /// Steps frame by frame until `seconds` after the mark, noting plays and when the mascot is hidden.
  void runTo(double seconds) {
    // The margin absorbs rounding in the summed frame times. After 30 frames the clock may read
    // just under 1 s, and without the margin runTo(1) could then take a 31st frame.
    while (now() < seconds - 1e-9) {
      frames(1);
      sample();
    }
  }

  /// Notes a play that began in this frame and the mascot's first hidden frame.
  void sample() {
    // A voice whose time is still 0 began in this frame. This holds for one sample a frame: a
    // second one before the clock moves would note the same play twice.
    for (const engine::AudioVoice& v : dialogue().voices())
      if (v.oneShot && v.time < 1e-9) plays.push_back(now());
    // A negative hiddenAt means not seen hidden yet, so the first hidden frame is kept and later
    // ones do not overwrite it.
    if (hiddenAt < 0 && !mascot().visible()) hiddenAt = now();
  }

  std::vector<double> plays;   // when a play of the clip began
  double hiddenAt = -1;        // when the mascot was first seen hidden after the mark
  TempFolder assets;

 private:
  double m_start = 0;
};

MATCHER_P(Near, expected, "") { return std::abs(arg - expected) <= kSlack; }
// Compares the lists in order, each pair within a frame. The size check comes first because it
// keeps both indexes in range and makes an extra or missing play a failure.
MATCHER_P(AtTimes, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (std::size_t i = 0; i < arg.size(); ++i)
    if (std::abs(arg[i] - expected[i]) > kSlack) return false;
  return true;
}
using Times = std::vector<double>;

// ---- a whole flight --------------------------------------------------------

TEST_F(MascotTest, MadeOnTheTopLayerParkedFarAwayWithTheCrowFlying) {
  // SetUp has already found the mascot in place, so Init runs here on a manager that has one, and
  // the mascot must still be parked at its first position.
  mgr().Init();
  EXPECT_EQ(mascot().parent(), UIManager::Instance().top);
  EXPECT_EQ(mascot().x(), 9999.0f);
  EXPECT_EQ(mascot().y(), 9999.0f);
  ASSERT_NE(mgr().dragonBoneAniBase, nullptr);
  EXPECT_EQ(mascot().Bird->nativeObject(), mgr().dragonBoneAniBase->m_drangon.get());
  EXPECT_EQ(crowAnimation(), "飞");
  EXPECT_TRUE(mgr().dragonBoneAniBase->Animation()->isPlaying());
  EXPECT_TRUE(mgr().dragonBoneAniBase->m_drangon->survivesSceneLoads());
}

TEST_F(MascotTest, ATwoSecondClipThreeTimesCallsBackAt8_4AndLandsAt8_7) {
  std::vector<double> calls;
  mgr().StartCrow("Dialogs/apple", "", noting(calls));
  mark();
  EXPECT_TRUE(log.contains("Sounds/Dialogs/apple"));
  // With a clip length L of 2 s and three plays, the total is 3 x (L + 0.9) = 8.7 and the interval
  // L + 0.8 = 2.8. The callback follows after three intervals, 3 x 2.8 = 8.4, which is 0.3 s
  // before the landing.
  EXPECT_TRUE(log.contains("总时间:8.7, 音频时间为:2  间隔时间:2.8  次数:3"));
  EXPECT_TRUE(mascot().visible());
  EXPECT_EQ(mascot().x(), kEntryX);
  EXPECT_EQ(mascot().y(), kHeight);
  EXPECT_EQ(crowAnimation(), "说话") << "talks with the first play";
  EXPECT_TRUE(mascot().Title->t0->playing());
  EXPECT_TRUE(mascot().Ware->t1->playing());
  EXPECT_TRUE(mascot().Ware->t1->redrawEveryFrame());

  runTo(4.35);
  // Half of 8.7 s is 4.35 s, where an even flight is at (1480 - 1300) / 2 = 90. The frame reached
  // is about 0.017 s later, some 5 units further left, hence the tolerance of 10.
  EXPECT_NEAR(mascot().x(), (kEntryX + kExitX) / 2, 10) << "flies at an even pace";
  EXPECT_EQ(mascot().y(), kHeight);
  EXPECT_TRUE(mascot().Ware->t1->playing()) << "the sound wave plays for the whole flight";

  // Running well past the landing lets a fourth play or a second callback show up.
  runTo(12);
  EXPECT_THAT(plays, AtTimes(Times{0, 2.8, 5.6}));
  EXPECT_THAT(calls, AtTimes(Times{8.4}));
  EXPECT_THAT(hiddenAt, Near(8.7));
  EXPECT_EQ(mascot().x(), kExitX) << "beyond the left edge";
  EXPECT_EQ(mgr().Timer, nullptr);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(MascotTest, StartCrowShowsTheLineAsSubtitleAndIntervalAnimationShowsNothing) {
  struct Case {
    const char* what;
    std::function<void()> start;
    std::string subtitle;
  };
  const Case cases[] = {
      {"StartCrow", [&] { mgr().StartCrow("Dialogs/apple", "", nullptr); }, "Dialogs/apple"},
      {"IntervalAnimation", [&] { Dialogue::IntervalAnimation("Dialogs/apple", Pronouncer::Duyaya, nullptr, "", 1); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Text from an earlier line is put in first, so an empty subtitle proves that the start
    // cleared it and not merely that nothing was written.
    mascot().Title->Com->Title->setText("left over");
    c.start();
    EXPECT_EQ(subtitle(), c.subtitle);
    EXPECT_TRUE(mascot().visible());
    EXPECT_TRUE(mascot().Title->t0->playing()) << "the subtitle card comes in either way";
    EXPECT_EQ(plays.size(), 0u);
    // There is no mark() here because the number of plays is checked and not their times. The play
    // is picked up before a frame has passed.
    sample();
    EXPECT_EQ(plays.size(), 1u) << "the line plays";
    plays.clear();
    mgr().Stop();
  }
}

TEST_F(MascotTest, OnePlayFliesForLPlusNineTenths) {
  std::vector<double> calls;
  mgr().Start("Dialogs/apple", noting(calls), "", Pronouncer::Duyaya, 1, false);
  mark();
  EXPECT_TRUE(log.contains("总时间:2.9, 音频时间为:2  间隔时间:2.8  次数:1"));
  // Six seconds also pass 5.6 s, where a second interval would end, so a repeated play or callback
  // would be caught.
  runTo(6);
  EXPECT_THAT(plays, AtTimes(Times{0}));
  EXPECT_THAT(calls, AtTimes(Times{2.8}));
  EXPECT_THAT(hiddenAt, Near(2.9));
}

// ---- holding, stopping, replacing ------------------------------------------

TEST_F(MascotTest, AHeldCrowHangsStillWhileTheClipKeepsItsScheduleAndLandsLater) {
  std::vector<double> calls;
  mgr().StartCrow("Dialogs/apple", "", noting(calls));
  mark();
  runTo(1);
  // Holding stops the movement but not the clip's timer. The crow hangs from 1 s to 9 s, across
  // both the callback at 8.4 s and the unheld landing at 8.7 s.
  mgr().Puase();
  const float heldAt = mascot().x();
  runTo(9);
  EXPECT_EQ(mascot().x(), heldAt);
  EXPECT_THAT(plays, AtTimes(Times{0, 2.8, 5.6}));
  EXPECT_THAT(calls, AtTimes(Times{8.4})) << "the callback keeps to the clip's schedule";
  EXPECT_LT(hiddenAt, 0) << "still there at 8.7";

  mgr().Recover();
  runTo(20);
  // The 8 s on hold are added to the movement's own 8.7 s, so the landing comes at 16.7 s.
  EXPECT_THAT(hiddenAt, Near(8.7 + 8)) << "late by the time it was held";
  EXPECT_EQ(mascot().x(), kExitX);
  EXPECT_EQ(plays.size(), 3u) << "the timer's later ticks play nothing";
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MascotTest, StopSilencesAtOnceDropsTheCallbackAndParksBeyondTheRightEdge) {
  std::vector<double> calls;
  mgr().StartCrow("Dialogs/apple", "", noting(calls));
  mark();
  // At 3 s the second play, from 2.8 s to 4.8 s, is sounding, so Stop has something to silence.
  runTo(3);
  ASSERT_TRUE(dialogue().isPlaying());
  mgr().Stop();
  EXPECT_FALSE(dialogue().isPlaying());
  EXPECT_FALSE(mascot().visible());
  EXPECT_EQ(mascot().x(), kParkX);
  EXPECT_EQ(mascot().y(), kHeight);

  // This passes 5.6 s and 8.4 s, when the third play and the callback would have come.
  runTo(12);
  EXPECT_THAT(plays, AtTimes(Times{0, 2.8}));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(mascot().x(), kParkX);
}

TEST_F(MascotTest, ARecoverAfterStopLeavesTheMascotParked) {
  // The HUD's exit: the crow is held for the popup, the HUD closes (Stop), then the popup's choice recovers.
  mgr().StartCrow("Dialogs/apple", "", nullptr);
  mark();
  runTo(1);
  mgr().Puase();
  mgr().Stop();
  // Stop has ended the held movement, so Recover must find nothing to resume. If it did, the
  // mascot would leave its parking place within the 9 s that follow.
  mgr().Recover();
  runTo(10);
  EXPECT_FALSE(mascot().visible());
  EXPECT_EQ(mascot().x(), kParkX);
  EXPECT_EQ(plays.size(), 1u);
}

TEST_F(MascotTest, AStartDuringAFlightReplacesItFromTheRightEdge) {
  assets.write("Sounds/Dialogs/pear.wav", wavBytes(1.0));
  std::vector<double> first, second;
  mgr().StartCrow("Dialogs/apple", "", noting(first));
  mark();
  runTo(3);
  mgr().StartCrow("Dialogs/pear", "", noting(second));
  // A sample and not a new mark(): the clock goes on from the first flight, and the new play is
  // noted at 3 s before a frame passes.
  sample();
  EXPECT_EQ(mascot().x(), kEntryX);
  EXPECT_EQ(subtitle(), "Dialogs/pear");
  EXPECT_EQ(dialogue().voices().size(), 1u) << "the old line stopped, the new one plays";
  // The clip takes its name from the file loaded, not from the name given in wavBytes.
  EXPECT_EQ(dialogue().voices()[0].clip->name(), "pear");

  // The new flight: L = 1, three plays 1.8 s apart from 3 s, callback at 3 + 5.4, landing at 3 + 5.7.
  runTo(15);
  EXPECT_THAT(plays, AtTimes(Times{0, 2.8, 3, 4.8, 6.6}));
  // The first flight's callback was due at 3 x 2.8 = 8.4 s, the same moment as the second one's at
  // 3 + 5.4. The time cannot tell them apart, so separate vectors do.
  EXPECT_TRUE(first.empty());
  EXPECT_THAT(second, AtTimes(Times{8.4}));
  EXPECT_THAT(hiddenAt, Near(8.7));
}

TEST_F(MascotTest, ACallbackMayStartTheNextFlight) {
  std::vector<double> second;
  // The callback runs at 2.8 s, 0.1 s before its own flight is due to land. The new flight
  // therefore starts while the old one is still in the air, and the old landing must not hide the
  // mascot or clear the new Timer.
  mgr().Start("Dialogs/apple", [&] { mgr().StartCrow("Dialogs/apple", "", noting(second)); }, "", Pronouncer::Duyaya,
              1, false);
  mark();
  runTo(3);
  EXPECT_TRUE(mascot().visible()) << "the first flight's end leaves the second one flying";
  EXPECT_NE(mgr().Timer, nullptr);
  runTo(14);
  // The second flight's plays are 2.8 + 0, 2.8 + 2.8 and 2.8 + 5.6.
  EXPECT_THAT(plays, AtTimes(Times{0, 2.8, 5.6, 8.4}));
  EXPECT_THAT(second, AtTimes(Times{2.8 + 8.4}));
}

// ---- nothing to fly --------------------------------------------------------

TEST_F(MascotTest, ARepeatOfZeroOrLessLogsTheErrorAndNothingFlies) {
  struct Case {
    int repeat;
    const char* line;
  };
  // The total is the repeat count times 2.9, so 0 gives 0 and -1 gives -2.9. Both are below the
  // clip's 2 s, which is the condition the error line reports.
  const Case cases[] = {
      {0, "总时间小于音频时间,总时间:0, 音频时间为:2"},
      {-1, "总时间小于音频时间,总时间:-2.9, 音频时间为:2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    log.clear();
    plays.clear();
    std::vector<double> calls;
    mgr().Start("Dialogs/apple", noting(calls), "", Pronouncer::Duyaya, c.repeat, true);
    mark();
    // The whole list is compared, so a second error line would fail too. This is why the log is
    // cleared for each case.
    EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{c.line});
    runTo(4);
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(mascot().x(), kParkX);
    EXPECT_EQ(mgr().Timer, nullptr);
  }
}

TEST_F(MascotTest, WithoutAClipNothingFliesNothingSoundsAndTheCallbackNeverComes) {
  serve("sounds/gone.wav", "", 404);
  struct Case {
    const char* what;
    std::string content, url;
    std::string logged;   // the path written for a built-in clip
  };
  // In the download case the content names a clip that does exist among the built-in ones, so
  // falling back to it after the failure would show up as plays.
  const Case cases[] = {
      {"no built-in clip", "Dialogs/nothing", "", "Sounds/Dialogs/nothing"},
      {"a failed download", "Dialogs/apple", "sounds/gone.wav", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    std::vector<double> calls;
    mgr().StartCrow(c.content, c.url, noting(calls));
    mark();
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.contains(c.logged));
    }
    drain();
    runTo(10);
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(mascot().x(), kParkX) << "left beyond the right edge";
    EXPECT_EQ(mgr().Timer, nullptr);
    EXPECT_FALSE(log.containsPart("总时间"));
  }
  // The next flight starts as usual.
  std::vector<double> calls;
  mgr().StartCrow("Dialogs/apple", "", noting(calls));
  mark();
  runTo(9);
  EXPECT_THAT(calls, AtTimes(Times{8.4}));
}

// ---- downloaded clips ------------------------------------------------------

TEST_F(MascotTest, ADownloadedClipFliesOnceItArrives) {
  serve("sounds/apple.wav", wavBytes(2.0));
  std::vector<double> calls;
  mgr().StartCrow("apple", "sounds/apple.wav", noting(calls));
  EXPECT_FALSE(log.contains("Sounds/apple")) << "no built-in path for a download";
  // The flight begins when the clip arrives, after a number of frames the test does not fix. The
  // clock is therefore marked once Timer exists, and mark() still catches the first play in that
  // frame.
  ASSERT_TRUE(eng().runUntil([&] { return mgr().Timer != nullptr; }));
  mark();
  EXPECT_EQ(subtitle(), "apple");
  runTo(9);
  EXPECT_THAT(plays, AtTimes(Times{0, 2.8, 5.6}));
  EXPECT_THAT(calls, AtTimes(Times{8.4}));
  EXPECT_THAT(hiddenAt, Near(8.7));
  EXPECT_TRUE(fs::exists(cached("sounds/apple.wav"))) << "kept in the local cache";
}

TEST_F(MascotTest, ADownloadForAFlightSinceStoppedOrReplacedIsDropped) {
  serve("sounds/apple.wav", wavBytes(2.0));
  struct Case {
    const char* what;
    std::function<void(std::vector<double>&)> after;   // what happens before the clip arrives
    Times plays, calls;                                // the plays and callbacks that follow
  };
  const Case cases[] = {
      {"stopped", [&](std::vector<double>&) { mgr().Stop(); }, {}, {}},
      {"replaced",
       [&](std::vector<double>& calls) { mgr().Start("Dialogs/apple", noting(calls), "", Pronouncer::Duyaya, 1, false); },
       {0}, {2.8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plays.clear();
    hiddenAt = -1;
    std::vector<double> downloaded, replacing;
    mgr().StartCrow("apple", "sounds/apple.wav", noting(downloaded));
    // This runs before drain(), so the clip arrives when its flight is already over.
    c.after(replacing);
    mark();
    drain();
    runTo(10);
    EXPECT_TRUE(downloaded.empty());
    EXPECT_THAT(plays, AtTimes(c.plays));
    EXPECT_THAT(replacing, AtTimes(c.calls));
    EXPECT_FALSE(mascot().visible());
    // The replacing flight logs a count of 1, so a line with 3 could come from the downloaded
    // StartCrow alone.
    EXPECT_FALSE(log.containsPart("次数:3")) << "no flight was started for the downloaded clip";
  }
}

}  // namespace
