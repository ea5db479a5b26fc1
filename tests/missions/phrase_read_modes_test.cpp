// The four phrase reading modes: the follow read's phrase audio before the
// recording, letting go while it plays, audio that cannot be loaded; the
// hint after a fail; the review read's count from the monster's hit points
// and its phrases in turn; the guide the direct and review reads share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhraseBattleFixture.h"
#include "framework/sound/SoundService.h"
#include "missions/modes/PhraseDirectReadMode.h"
#include "missions/modes/PhraseFollowReadMode.h"
#include "missions/modes/PhraseReviewReadMode.h"
#include "missions/modes/PhraseTranslateReadMode.h"
#include "platform/engine/AudioClip.h"
#include "platform/gui/UIPackage.h"
#include "speech/WavUtility.h"
#include "ui/ViewCom/UI_BirdDGAni.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

using namespace phrase_battle_test;

// Builds a mono WAV file in memory by running a generated clip through WavUtility. The length is
// cut to whole samples: 2.0 s at 8000 samples per second gives 16000.
std::string wavBytes(double seconds) {
  constexpr int kRate = 8000;
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * kRate), 1, kRate);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// `spoken` names an audio path but brings no audio with it. A test that depends on the sound
// serves that path itself, with a clip or with a 404, before the mode is started.
class PhraseReadModesTest : public PhraseBattleFixture {
 protected:
  // A missing audio source counts as silence, so this can be polled before the first sound has
  // been played.
  bool soundPlaying() {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying();
  }
  /// A review read over `records`, on a monster that took `hitsBefore` passes in earlier games.
  PhraseReviewReadMode& startReview(std::vector<std::shared_ptr<PhraseData>> records, int hitsBefore = 0) {
    // The blows land before the mode is made, so its opening count already reflects them: 9 blows
    // bring the count from 13 down to 4.
    for (int i = 0; i < hitsBefore; ++i) monster->GetHit(0.08f);
    std::vector<ContentRef<PhraseData>> refs(records.begin(), records.end());
    auto made = std::make_shared<PhraseReviewReadMode>();
    start(made, std::make_shared<PhraseListGameItem>(GameType::PhraseReviewRead, refs));
    // The reference owns nothing. `made` ends with this function, so the caller may use the mode
    // only while the fixture still holds it.
    return *made;
  }

  std::shared_ptr<PhraseData> spoken = phrase("Good morning.", "audio/good_morning.wav");
};

// ---- follow read -------------------------------------------------------------

TEST_F(PhraseReadModesTest, AFollowReadPlaysThePhraseThenRecords) {
  serve("audio/good_morning.wav", wavBytes(2.0));
  startOn<PhraseFollowReadMode>(spoken);
  untilPlaying();
  // Drops what was raised on the way to Playing, so the empty check below speaks only of what the
  // press caused.
  events.clear();
  press();
  EXPECT_EQ(mode->state, BattleState::Prompting);
  // The clip has to be fetched before it can play, so the sound is waited for instead of being
  // checked straight after the press.
  ASSERT_TRUE(eng().runUntil([&] { return soundPlaying(); }, kFps));
  EXPECT_TRUE(events.empty()) << "no recording while the phrase plays";
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 3 * kFps));
  EXPECT_EQ(events, std::vector<std::string>{"attackTrigger true Good morning."});
  EXPECT_EQ(mode->state, BattleState::Recording);
  release();
  EXPECT_EQ(events.back(), "attackTrigger false");
  EXPECT_EQ(mode->state, BattleState::Evaluating);
}

TEST_F(PhraseReadModesTest, LettingGoWhileThePhrasePlaysEndsTheAttemptWithNothingCounted) {
  serve("audio/good_morning.wav", wavBytes(2.0));
  startOn<PhraseFollowReadMode>(spoken);
  untilPlaying();
  events.clear();
  press();
  ASSERT_TRUE(eng().runUntil([&] { return soundPlaying(); }, kFps));
  // 1.5 s into a 2 s clip, the finger lifts while the phrase is still playing and before any
  // recording could be due.
  seconds(1.5);
  release();
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_FALSE(soundPlaying()) << "the phrase stops with the finger";
  // 1.5 s and 1.0 s together pass the clip's 2 s end, so a recording still waiting for that end
  // would show up here.
  seconds(1.0);
  EXPECT_TRUE(events.empty()) << "no recording, no score";
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(mode->failCount + mode->correctCount, 0);

  // The next press plays the phrase from its start: the whole 2 s before the recording.
  press();
  EXPECT_EQ(mode->state, BattleState::Prompting);
  // The clip is fetched again; the 2 s count from when it plays, however long the fetch takes.
  ASSERT_TRUE(eng().runUntil([&] { return soundPlaying(); }, kFps));
  // A clip resumed where it was cut would have only 0.5 s left, and the recording would have begun
  // within this wait. Silence after 1.5 s shows that the phrase began again from zero.
  seconds(1.5);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 2 * kFps));
  EXPECT_EQ(events, std::vector<std::string>{"attackTrigger true Good morning."});
}

TEST_F(PhraseReadModesTest, PhraseAudioThatCannotBeLoadedStartsTheRecordingAtOnce) {
  serve("audio/good_morning.wav", "", 404);
  startOn<PhraseFollowReadMode>(spoken);
  untilPlaying();
  events.clear();
  press();
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, kFps));
  EXPECT_EQ(events, std::vector<std::string>{"attackTrigger true Good morning."});
  EXPECT_EQ(mode->state, BattleState::Recording);
}

TEST_F(PhraseReadModesTest, AFailShowsTheHintExceptInTheFollowRead) {
  // The package and the view classes are set up before any case starts, because the checks below
  // read the hint through the typed members of UI_BirdDGAni.
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  struct Case {
    const char* what;
    std::function<void()> start;
    bool hint;
  };
  const Case cases[] = {
      {"follow read", [&] { startOn<PhraseFollowReadMode>(spoken); }, false},
      {"direct read", [&] { startOn<PhraseDirectReadMode>(spoken); }, true},
      {"translate read", [&] { startOn<PhraseTranslateReadMode>(spoken); }, true},
      {"review read", [&] { startReview({spoken}); }, true},
  };
  serve("audio/good_morning.wav", "", 404);   // the follow read goes straight to recording
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Looked up again in each round, since every round ends by stopping the mascot.
    ViewCom::UI_BirdDGAni* mascot = InervalAnimation2DMgr::Instance().UI_BirdDGAni.get();
    ASSERT_NE(mascot, nullptr);
    c.start();
    untilPlaying();
    press();
    ASSERT_TRUE(eng().runUntil([&] { return mode->state == BattleState::Recording; }, kFps));
    release();
    // 20 is a failing score in all four modes, so the cases differ only in whether the hint
    // follows.
    mode->ReceiveScore(20.0f);
    // The reaction to the fail has to run out first: the hint is judged once the mode is back in
    // Playing and ready for another press.
    seconds(2.1);
    EXPECT_EQ(mode->state, BattleState::Playing);
    EXPECT_EQ(mascot->visible(), c.hint);
    if (c.hint) {
      EXPECT_EQ(mascot->Title->Com->Title->text(), "Good morning.");
    }
    // Ends the game and stops the mascot, so that a hint shown in one round cannot answer for the
    // next.
    mode->EndGame();
    InervalAnimation2DMgr::Instance().Stop();
  }
}

// ---- review read -------------------------------------------------------------

TEST_F(PhraseReadModesTest, TheReviewCountComesFromTheMonstersHitPoints) {
  struct Case {
    int hitsBefore;
    int first;           // the count at the start
    int afterPass;       // after one passed reading; 0: that pass wins
  };
  // The count is 13 less the earlier hits, held at a minimum of 1: 13 - 9 = 4 and 13 - 12 = 1,
  // while 13 or 15 hits would give 0 or less and are raised to 1.
  const Case cases[] = {
      {0, 13, 12}, {9, 4, 3}, {12, 1, 0},
      {13, 1, 0},   // no hit points left: one pass is still asked for
      {15, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitsBefore);
    // Hits must not add up across cases. With the first case's pass still on the monster, 9 more
    // blows would leave 3 instead of 4.
    restartEngineState();
    PhraseReviewReadMode& review = startReview({spoken}, c.hitsBefore);
    untilPlaying();
    EXPECT_EQ(eventsStartingWith("refreshGameCount"), std::vector<std::string>{core::format("refreshGameCount {0}", c.first)});
    press();
    release();
    review.ReceiveScore(80.0f);
    seconds(1.0);
    EXPECT_EQ(review.GetRemainingCount(), c.afterPass);
    if (c.afterPass > 0) {
      EXPECT_EQ(eventsStartingWith("refreshGameCount").back(), core::format("refreshGameCount {0}", c.afterPass));
      EXPECT_EQ(review.state, BattleState::Playing);
    } else {
      EXPECT_EQ(eventsStartingWith("refreshGameCount").size(), 1u) << "no count after the winning pass";
      EXPECT_EQ(review.state, BattleState::Finishing);
      seconds(1.6);
      EXPECT_EQ(reports, std::vector<int>{0});
    }
  }
}

TEST_F(PhraseReadModesTest, AfterNineHitsTheReviewNeedsFourPassesToWin) {
  PhraseReviewReadMode& review = startReview({spoken}, 9);
  untilPlaying();
  // 13 - 9 leaves 4 passes to make; three of them bring the count to 1, and the game must still be
  // open.
  for (int i = 0; i < 3; ++i) read(80);
  EXPECT_EQ(review.GetRemainingCount(), 1);
  EXPECT_TRUE(reports.empty());
  read(80);
  EXPECT_EQ(review.GetRemainingCount(), 0);
  seconds(1.0);
  EXPECT_EQ(reports, std::vector<int>{0});
  EXPECT_TRUE(monster->isDeath());
}

TEST_F(PhraseReadModesTest, TheReviewPhrasesComeInTurnAndMoveOnOnlyAfterAPass) {
  auto one = phrase("One.");
  auto two = phrase("Two.");
  auto three = phrase("Three.");
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<PhraseData>> records;
    std::vector<std::string> shown;
  };
  // Five entries stand for four readings, because the first phrase is shown before any score. With
  // three phrases, 80 moves from One to Two, 30 repeats Two, 80 moves to Three and the last 80
  // wraps round to One. A single phrase follows itself, so pass and fail look alike there.
  const Case cases[] = {
      {"three phrases",
       {one, two, three},
       {"triggerGame 12 One.", "triggerGame 12 Two.", "triggerGame 12 Two.", "triggerGame 12 Three.",
        "triggerGame 12 One."}},
      {"one phrase",
       {one},
       {"triggerGame 12 One.", "triggerGame 12 One.", "triggerGame 12 One.", "triggerGame 12 One.",
        "triggerGame 12 One."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    // With no earlier hits 13 passes are needed, so the three passes below cannot end the game
    // before the last phrase is shown.
    startReview(c.records);
    untilPlaying();
    for (float score : {80.0f, 30.0f, 80.0f, 80.0f}) read(score);
    EXPECT_EQ(eventsStartingWith("triggerGame"), c.shown);
  }
}

// ---- the guide ---------------------------------------------------------------

TEST_F(PhraseReadModesTest, TheDirectAndTheReviewReadShareOneGuide) {
  const std::string directGuide = "guide/phrase_direct_read.mp4";
  struct Case {
    const char* what;
    bool reviewFirst;
  };
  const Case cases[] = {{"direct read first", false}, {"review read first", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    // Clears the stored mark that the guide was seen, so each case begins with a player who has
    // not met it. Both orders rely on this one key.
    engine::Settings::deleteKey("PhraseDirectRead");
    auto playOne = [&](bool review) {
      if (review) {
        startReview({spoken});
      } else {
        startOn<PhraseDirectReadMode>(spoken);
      }
    };

    playOne(c.reviewFirst);
    ASSERT_TRUE(eng().runUntil([&] { return log.containsPart(directGuide); }, 2 * kFps)) << "the first shows it";
    // A few more frames show that the mode stays in Initial, and was not just passing through it
    // when the guide appeared.
    frames(5);
    EXPECT_EQ(mode->state, BattleState::Initial) << "the game waits for the guide";
    // The game ends while it is still waiting, so the guide has to count as seen without having
    // been watched to its end.
    mode->EndGame();
    // Without this the first game's log line would still be found, and the check that the second
    // game shows no guide would fail.
    log.clear();

    playOne(!c.reviewFirst);
    untilPlaying();
    EXPECT_FALSE(log.containsPart(directGuide)) << "the second goes straight on";
  }
}

}  // namespace
