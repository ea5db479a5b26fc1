// The ability test's phrase battle on the phrase battle's stage: every
// scored reading moves on to the next phrase, with the progress, the
// counter and the share of passes at the end; a lost evaluation asks the
// same phrase again; a pass only flinches the monster; a fail shows its
// life at once and no hint; the lines; the last life, an end in the middle
// of a delayed step, a pause, a late score; a game without a mushroom; the
// two guides.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PhraseBattleFixture.h"
#include "missions/modes/AbilityPhraseBattleMode.h"
#include "missions/modes/AbilityPhraseDirectReadMode.h"
#include "missions/modes/AbilityPhraseTranslateReadMode.h"
#include "missions/modes/PhraseTranslateReadMode.h"
#include "platform/engine/Animator.h"
#include "platform/gui/UIPackage.h"
#include "ui/ViewCom/UI_BirdDGAni.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

using namespace phrase_battle_test;

// One call of onAbilityResult as the mission would get it. They are kept in a list, so a test can
// tell a result handed over twice from one handed over once.
struct Result {
  GameType game;
  float share;
};

class AbilityPhraseBattleTest : public PhraseBattleFixture {
 protected:
  void SetUp() override {
    PhraseBattleFixture::SetUp();
    // Marks the translate read's guide as already seen. With the key missing the game stays in
    // Initial behind the guide video, and untilPlaying would run out of time.
    engine::Settings::setString(AbilityPhraseTranslateReadMode::GuideKey, GuideCameraMgr::ShownValue);
  }
  void TearDown() override {
    // The game goes before the fixture takes its stage down, since it was handed the fixture's
    // monster, mushroom and car.
    ability.reset();
    PhraseBattleFixture::TearDown();
  }
  /// A fresh engine and stage for the next row of a table.
  void restart() {
    // The same order as in TearDown: the old game is dropped first, then the engine state it ran
    // on is restarted.
    ability.reset();
    progress.clear();
    results.clear();
    order.clear();
    restartEngineState();
    // Cleared after the restart, so that nothing logged while the old stage goes and the new one
    // comes up counts for the next row.
    log.clear();
    engine::Settings::setString(AbilityPhraseTranslateReadMode::GuideKey, GuideCameraMgr::ShownValue);
  }

  /// A list of `n` phrases, "P1." to "Pn.".
  std::vector<ContentRef<PhraseData>> list(int n) {
    std::vector<ContentRef<PhraseData>> out;
    for (int i = 1; i <= n; ++i) {
      // The fixture holds every phrase for its whole life. restart() leaves this list alone, so
      // the phrases of earlier rows stay alive as well.
      records.push_back(phrase(core::format("P{0}.", i)));
      out.push_back(records.back());
    }
    return out;
  }

  /// The mission's calls in its order: monster, mushroom, result, Init, the callbacks, the start.
  template <class Mode = AbilityPhraseDirectReadMode>
  Mode& start(int phraseCount, bool last = false, bool withMushroom = true) {
    auto made = std::make_shared<Mode>();
    // The fixture shares ownership from here on, which keeps the reference returned at the end
    // valid after the local pointer is gone.
    ability = made;
    made->SetMonster(monsterObject);
    if (withMushroom) made->SetMushroom(mushroomObject, {2, 0, 10}, {0, 90, 0});
    // Result and end also write into one common list, because two separate lists could not show
    // which of the two came first.
    made->onAbilityResult = [this](GameType game, float share) {
      results.push_back({game, share});
      order.push_back("result");
    };
    made->Init(car, std::make_shared<PhraseListGameItem>(made->GetGameType(), list(phraseCount)), last, kMonsterAt,
               glm::quat(1, 0, 0, 0));
    made->onProgress = [this](float done) { progress.push_back(done); };
    made->onGameEnd = [this](int fails) {
      reports.push_back(fails);
      order.push_back("end");
    };
    // The answer tells the game whether to go on. With lives at 1, a damage of 1 leaves 0 and
    // returns false, which stops the game; from 2 lives it returns true.
    made->onLifeHit = [this](int damage, float delay) {
      hits.push_back({damage, delay});
      lives -= damage;
      return lives > 0;
    };
    made->StartGame(true);
    return *made;
  }
  void untilPlaying() {
    // The limit is three seconds of frames. A failed ASSERT leaves this helper but not the test
    // that called it, so the checks after it still run and may fail too.
    ASSERT_TRUE(eng().runUntil([&] { return ability->state == BattleState::Playing; }, 3 * kFps));
  }
  /// A finger on the monster and off again, then the score.
  void answer(float score) {
    press();
    release();
    // The score arrives in the same frame as the release, with no time run in between. A negative
    // score stands for a lost evaluation.
    ability->ReceiveScore(score);
  }
  /// One reading, its answer delay waited out.
  void read(float score) {
    answer(score);
    // Long enough for either kind of reading: the step after a pass comes at 1 s, the one after a
    // fail at 2 s.
    seconds(2.1);
  }
  std::string playing() {
    return monsterObject->getComponent<engine::Animator>()->currentState(0)->name;
  }

  // Held as the base type, so the same helpers and checks serve the direct read and the translate
  // read.
  std::shared_ptr<AbilityPhraseBattleMode> ability;
  std::vector<std::shared_ptr<PhraseData>> records;
  std::vector<float> progress;
  std::vector<Result> results;
  std::vector<std::string> order;
};

// ---- the list, the progress and the share ----------------------------------------

TEST_F(AbilityPhraseBattleTest, EveryScoredReadingMovesOnAndTheShareOfPassesIsTheResult) {
  struct Case {
    const char* what;
    int phrases;
    std::vector<float> scores;
    // One entry for each scored reading, readings done over phrases: the third of five gives 3/5 =
    // 0.6. A lost evaluation adds no entry.
    std::vector<float> progress;
    // The phrases still to read, the current one included, so five phrases count from 5 down to 1
    // and 0 is not sent.
    std::vector<std::string> counts;
    // One entry for each time a phrase is asked. In the last row P1 and P2 come up twice each,
    // because a score of -1 asks the same phrase again.
    std::vector<std::string> shown;
    float share;
    int fails;
  };
  const Case cases[] = {
      {"pass, fail, pass, pass, fail",
       5,
       {80, 30, 80, 80, 30},
       {0.2f, 0.4f, 0.6f, 0.8f, 1.0f},
       {"refreshGameCount 5", "refreshGameCount 4", "refreshGameCount 3", "refreshGameCount 2", "refreshGameCount 1"},
       {"triggerGame 1 P1.", "triggerGame 1 P2.", "triggerGame 1 P3.", "triggerGame 1 P4.", "triggerGame 1 P5."},
       0.6f,
       2},
      {"one phrase passed", 1, {80}, {1.0f}, {"refreshGameCount 1"}, {"triggerGame 1 P1."}, 1.0f, 0},
      {"one phrase failed", 1, {30}, {1.0f}, {"refreshGameCount 1"}, {"triggerGame 1 P1."}, 0.0f, 1},
      {"a lost evaluation counts for nothing",
       2,
       {-1, 30, -1, 80},
       {0.5f, 1.0f},
       {"refreshGameCount 2", "refreshGameCount 1"},
       {"triggerGame 1 P1.", "triggerGame 1 P1.", "triggerGame 1 P2.", "triggerGame 1 P2."},
       0.5f,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start(c.phrases);
    untilPlaying();
    // Runs through all scores but the last. That one is answered separately, because read() would
    // wait 2.1 s and, after a pass, run past the moment between the result and the finish.
    for (std::size_t i = 0; i + 1 < c.scores.size(); ++i) read(c.scores[i]);
    answer(c.scores.back());
    // Stops right where the last step has run: 1 s after a pass, 2 s after a fail. The finish is
    // then still a second away, which the check for empty reports relies on.
    seconds(c.scores.back() >= 60.0f ? 1.0 : 2.0);
    EXPECT_EQ(ability->state, BattleState::Finishing);
    // The floats are compared exactly. One division such as 3/5 rounds to the same float as the
    // literal 0.6f; a running sum of fifths need not.
    EXPECT_EQ(progress, c.progress);
    EXPECT_EQ(eventsStartingWith("refreshGameCount"), c.counts) << "none after the last reading";
    EXPECT_EQ(eventsStartingWith("triggerGame"), c.shown) << "a scored phrase is never asked again";
    // An ASSERT, since the next lines read results[0].
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].game, GameType::AbilityPhraseDirectRead);
    EXPECT_FLOAT_EQ(results[0].share, c.share);
    EXPECT_TRUE(reports.empty()) << "the finish comes a second later";
    seconds(1.1);
    EXPECT_EQ(reports, std::vector<int>{c.fails});
    EXPECT_EQ(order, (std::vector<std::string>{"result", "end"}));
    EXPECT_EQ(count("endGame"), 1);
  }
}

TEST_F(AbilityPhraseBattleTest, AScoreAfterTheLastReadingChangesNothing) {
  start(1);
  untilPlaying();
  answer(80);
  seconds(1.0);
  ASSERT_EQ(ability->state, BattleState::Finishing);
  ability->ReceiveScore(30);
  // Outlasts both the finish due after 1 s and the 2 s step that a failed reading would have
  // brought, so a wrongly accepted score would show up in progress, share or hits.
  seconds(2.5);
  EXPECT_EQ(progress, std::vector<float>{1.0f});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FLOAT_EQ(results[0].share, 1.0f);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(reports, std::vector<int>{0});
}

TEST_F(AbilityPhraseBattleTest, APauseHoldsTheNextPhraseAndTheFinishUntilResume) {
  start(2);
  untilPlaying();
  answer(80);
  ability->Pause();
  // Three times the 1 s delay of a pass, so the step has come due well before the resume.
  seconds(3);
  EXPECT_TRUE(progress.empty()) << "the next phrase waits";
  ability->Resume();
  // Checked without running a frame: Resume itself carries out the held step.
  EXPECT_EQ(progress, std::vector<float>{0.5f});
  seconds(2);
  EXPECT_EQ(progress, std::vector<float>{0.5f}) << "the delay's own turn does not run a second one";
  EXPECT_EQ(eventsStartingWith("triggerGame").back(), "triggerGame 1 P2.");

  answer(80);
  seconds(1.0);
  ASSERT_EQ(results.size(), 1u);
  // The second pause falls between the result and the end report, so it holds the finish rather
  // than a next phrase.
  ability->Pause();
  seconds(2);
  EXPECT_TRUE(reports.empty());
  ability->Resume();
  seconds(1.1);
  EXPECT_EQ(reports, std::vector<int>{0});
  // Resuming must not repeat the last step, which would hand the share over again and add a third
  // progress value.
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
}

// ---- the monster, the lives and the lines -------------------------------------------

TEST_F(AbilityPhraseBattleTest, APassOnlyFlinchesTheMonsterWhichStaysToTheEnd) {
  start(3);
  untilPlaying();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    answer(80);
    // Waits for the state frame by frame, up to a second. Nothing is assumed about when the shot
    // lands, only that the hit shows within that time.
    ASSERT_TRUE(eng().runUntil([&] { return playing() == "GetHit"; }, kFps)) << "the hit animation";
    EXPECT_FLOAT_EQ(monster->hp, Monster::FULL_HP);
    // Lets the 1 s delay of the pass run out, so the next round starts on the next phrase.
    seconds(1.5);
  }
  // Taken after two hits and before the last one, so the distance measured at the end covers the
  // last pass and the whole finish.
  const glm::vec3 at = monsterObject->transform().position();
  answer(80);
  seconds(1.0);
  ASSERT_EQ(ability->state, BattleState::Finishing);
  // Looks at each frame instead of only at the end, since a death animation or an explosion could
  // begin and be over before the report. The frame limit ends the loop if no report comes.
  for (int i = 0; i < 3 * kFps && reports.empty(); ++i) {
    frames(1);
    EXPECT_NE(playing(), "Die");
    EXPECT_FALSE(explosionObject->activeSelf()) << "no explosion";
  }
  EXPECT_EQ(reports, std::vector<int>{0});
  EXPECT_FLOAT_EQ(monster->hp, Monster::FULL_HP);
  EXPECT_LT(glm::distance(monsterObject->transform().position(), at), 1e-4f) << "no run-away";
  // The explosion still hangs under the mushroom, so it was not taken off it to be played anywhere
  // else.
  EXPECT_EQ(explosionObject->transform().parent(), &mushroomObject->transform());
}

TEST_F(AbilityPhraseBattleTest, ALifeIsLostAtOnceAndNeitherAFailNorAnIdleAttackBringsTheHint) {
  // The mascot's view comes from this package and its bindings. It has to exist, or the check that
  // no hint is visible would prove nothing.
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  ViewCom::UI_BirdDGAni* mascot = InervalAnimation2DMgr::Instance().UI_BirdDGAni.get();
  ASSERT_NE(mascot, nullptr);
  start(3);
  untilPlaying();
  answer(20);
  // No frame has run since the score, so this sees the life taken inside ReceiveScore itself, and
  // a delay of 0 passed on with it.
  EXPECT_EQ(hits, (std::vector<std::pair<int, float>>{{1, 0.0f}})) << "one life, shown at once";
  seconds(2.1);
  EXPECT_EQ(ability->state, BattleState::Playing);
  EXPECT_FALSE(mascot->visible()) << "no hint after a fail";
  EXPECT_NEAR(mushroomScale(), 1.2f, 1e-3f) << "the mushroom grows as in the phrase battle";

  // Long enough for one idle attack to land but not for a second, which the two hits expected
  // below depend on: one from the failed reading, one from this attack.
  seconds(5.0 + 5.0 + 1.2);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1], std::make_pair(1, 0.0f));
  EXPECT_EQ(ability->failCount, 1) << "an idle attack is no fail";
  EXPECT_EQ(progress, std::vector<float>{1.0f / 3.0f}) << "nor a reading";
  // Still the size after one fail. An idle attack costs a life but does not grow the mushroom.
  EXPECT_NEAR(mushroomScale(), 1.2f, 1e-3f);
  InervalAnimation2DMgr::Instance().Stop();
}

TEST_F(AbilityPhraseBattleTest, TheLines) {
  const std::string done = dialogueLog(BattleGameMode::GoodWinLine);
  const std::string victory = dialogueLog(BattleGameMode::FinalVictoryLine);
  struct Case {
    const char* what;
    std::vector<float> scores;
    bool last;
    // How often the praise is expected. It goes to even streaks of passes unless the reading ends
    // the game: four passes give a streak of 2 (praised), 3 (not) and 4 (the closing line
    // instead), so 1.
    int goods;
  };
  const Case cases[] = {
      {"the second pass in a row is praised", {80, 80, 30, 80}, false, 1},
      {"the last reading gets the completion line, however many failed", {30, 30, 30, 30}, false, 0},
      {"a completing pass at an even streak is not praised", {30, 30, 80, 80}, false, 0},
      {"the mission's last game", {80, 80, 80, 80}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start(4, c.last);
    untilPlaying();
    // Drops what was said during the start, so the counts below cover the readings alone.
    log.clear();
    for (float score : c.scores) read(score);
    EXPECT_EQ(static_cast<int>(log.count(kGoodLog)), c.goods);
    // Exactly one of the two closing lines is spoken: the victory line in the mission's last game,
    // the completion line in any other.
    EXPECT_EQ(log.contains(done), !c.last);
    EXPECT_EQ(log.contains(victory), c.last);
    EXPECT_FALSE(log.contains(dialogueLog(PhraseBattleMode::RunAwayLine)));
    EXPECT_FALSE(log.contains(dialogueLog(BattleGameMode::TryHarderLine)));
  }
}

// ---- the end of a game -------------------------------------------------------------

TEST_F(AbilityPhraseBattleTest, TheLastLifeStopsTheGameWithoutAnotherPhraseOrAResult) {
  struct Case {
    const char* what;
    // Run after restart() and start(). The lambda reaches the game through the fixture, so it acts
    // on the new row's game and not on the one that existed when the table was built.
    std::function<void()> lose;
  };
  const Case cases[] = {
      {"a failed reading", [&] { answer(30); }},
      {"an idle attack", [&] { seconds(5.0 + 5.0 + 1.1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Set after restart() and before the game starts, so the first hit brings lives to 0 and
    // onLifeHit returns false.
    lives = 1;
    start(3);
    untilPlaying();
    c.lose();
    // Checked with no further time run: the game stops within the call that took the life, not at
    // the end of the answer delay.
    EXPECT_TRUE(ability->IsStopped());
    events.clear();
    // Longer than the 11.1 s in which the second row's idle attack landed, so another one would
    // have had time to come.
    seconds(12);
    EXPECT_EQ(hits.size(), 1u) << "no idle attack after the last life";
    EXPECT_TRUE(events.empty()) << "no next phrase";
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(reports.empty());
    press();
    EXPECT_TRUE(eventsStartingWith("attackTrigger").empty()) << "the presses are off";
    release();
    ability->EndGame();   // the mission's retry
    // Events were cleared after the loss, so this one comes from EndGame. Stopping on the last
    // life does not send it by itself.
    EXPECT_EQ(count("endGame"), 1);
  }
}

TEST_F(AbilityPhraseBattleTest, AnEndDuringADelayedStepLeavesTheStageAlone) {
  struct Case {
    const char* what;
    std::function<void()> before;   // from Playing to the moment of the end
    bool shotFlying;
  };
  const Case cases[] = {
      {"the shot in flight", [&] { answer(80); }, true},
      {"the monster striking back", [&] { answer(30); }, false},
      {"the idle attack", [&] { seconds(5.0 + 5.0 + 0.3); }, false},
      {"the finish", [&] {
         read(80);
         read(80);
         answer(80);
         // The result comes 1 s after the third pass and the finish 1 s after that, so 1.3 s ends
         // the game 0.3 s into the wait for the finish.
         seconds(1.3);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start(3);
    untilPlaying();
    c.before();
    // The counts differ by row: the finish row already has its result and the failed reading its
    // lost life. What matters is that nothing is added after the end.
    const std::size_t resultsBefore = results.size();
    const std::size_t hitsBefore = hits.size();
    ability->Stop();
    ability->EndGame();
    // Also drops the event of EndGame itself, so whatever turns up later comes from a delayed step
    // that was still pending.
    events.clear();
    seconds(12);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(results.size(), resultsBefore);
    EXPECT_EQ(hits.size(), hitsBefore);
    EXPECT_TRUE(reports.empty());
    if (c.shotFlying) {
      EXPECT_NE(playing(), "GetHit") << "a shot that lands after the end hits nothing";
    }
    EXPECT_FALSE(monsterObject->activeSelf());
    EXPECT_FALSE(mushroomObject->activeSelf());
    EXPECT_FLOAT_EQ(mushroomScale(), 1.0f) << "no growth after the end";
  }
}

TEST_F(AbilityPhraseBattleTest, AGameWithoutAMushroomPlaysThrough) {
  start(3, false, false);
  untilPlaying();
  // The fail comes first because it is what grows a mushroom and lets the monster strike back;
  // both have to work with none handed over.
  read(30);
  seconds(11.2);   // an idle attack too
  read(80);
  read(80);
  seconds(1.1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NEAR(results[0].share, 2.0f / 3.0f, 1e-6f);
  // One fail, although two lives went: the idle attack is not counted as a reading.
  EXPECT_EQ(reports, std::vector<int>{1});
  EXPECT_FALSE(mushroomObject->activeSelf()) << "a mushroom nobody handed over is left alone";
  EXPECT_FLOAT_EQ(mushroomScale(), 1.0f);
}

// ---- the guides ----------------------------------------------------------------

TEST_F(AbilityPhraseBattleTest, TheDirectReadSharesItsGuideAndTheTranslateReadBorrowsAVideo) {
  const std::string directVideo = "guide/phrase_direct_read.mp4";
  const std::string translateVideo = "guide/phrase_translate_read.mp4";
  struct Case {
    const char* what;
    bool translate;
    const char* unseenKey;   // the key deleted before the start
    const char* video;       // the video shown, or none
  };
  const Case cases[] = {
      {"direct read, the phrase direct read's guide unseen", false, "PhraseDirectRead", "guide/phrase_direct_read.mp4"},
      {"direct read, its own game type's key unseen", false, "AbilityPhraseDirectRead", nullptr},
      {"translate read, its own key unseen", true, AbilityPhraseTranslateReadMode::GuideKey,
       "guide/phrase_translate_read.mp4"},
      {"translate read, the phrase translate read's guide unseen", true, "PhraseTranslateRead", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // The key is deleted after restart() and before the start, as restart() marks the translate
    // guide seen again and the game looks for the key when it starts.
    engine::Settings::deleteKey(c.unseenKey);
    if (c.translate) {
      start<AbilityPhraseTranslateReadMode>(1);
    } else {
      start<AbilityPhraseDirectReadMode>(1);
    }
    if (c.video) {
      ASSERT_TRUE(eng().runUntil([&] { return log.containsPart(c.video); }, 2 * kFps));
      frames(5);
      EXPECT_EQ(ability->state, BattleState::Initial) << "the game waits for the guide";
      EXPECT_TRUE(engine::Settings::hasKey(c.unseenKey)) << "seen from now on";
    } else {
      // Without a video the game has to reach Playing by itself, which shows that the deleted key
      // does not hold it back.
      untilPlaying();
      EXPECT_FALSE(log.containsPart(directVideo));
      EXPECT_FALSE(log.containsPart(translateVideo));
    }
    ability->EndGame();
  }
}

}  // namespace
