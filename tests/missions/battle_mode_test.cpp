// The battle base, driven through the test battle: pass and fail with their
// coins and answer delays, a score with no result, scores and delays across
// a pause, the spoken result lines, the idle chain, the last life (scored
// or to an idle attack), a retry inside the answer delay or the finish, an
// end before the start or during the guide, and one report per game.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "hud/top/TopCmd.h"
#include "missions/core/GameItem.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "TestBattleMode.h"
#include "world/guide/GuideCameraMgr.h"

namespace {

// Frames in one simulated second as these tests count them. The delay checks hold only while a
// frame moves game time on by 1/30 s.
constexpr int kFps = 30;

// Builds the entire log entry, volume included, because the tests count and look up whole lines. A
// change to the logged wording has to be repeated here.
std::string dialogueLog(const std::string& line) { return "播放对白" + line + "，音量为1"; }
// Good! goes out through text to speech, so its entry has another prefix than the recorded end
// lines and the two can be counted apart.
const std::string kGoodLog = std::string("SpeakTts-->") + BattleGameMode::StreakLine;

// Records what a battle does to the outside: targets raised, HUD end events, life hits and final
// reports. One fixture serves all cases of a looping test, so a loop clears the records it checks
// before it starts the next battle.
class BattleModeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EventMgr::Instance().AddEventListener(
        EventDefine::TRIGGER_GAME, EventMgr::Listener([this](const ObjectArray& args) { triggers.push_back(args); }),
        EventSource::Course);
    EventMgr::Instance().AddEventListener(EventDefine::END_GAME,
                                          EventMgr::Listener([this](const ObjectArray&) { ++endGames; }),
                                          EventSource::Course);
  }

  // A battle of `targets` targets on one word, started (the guide seen), with the lives and reports
  // taken by the fixture.
  std::shared_ptr<TestBattleMode> start(int targets = 3, bool last = false) {
    auto made = std::make_shared<TestBattleMode>(targets);
    // The mode stores this callback, so it holds the mode weakly; a shared pointer here would form
    // a cycle and the mode would never be freed. The result tells the battle whether it may go on:
    // with lives at 1, a damage of 1 leaves 0 and returns false. Noting the call in the mode's own
    // list lets a test check its order against the hooks.
    made->onLifeHit = [this, weak = core::WeakRef<TestBattleMode>(made.get())](int damage, float delay) {
      if (TestBattleMode* m = weak.get()) m->calls.push_back("onLifeHit");
      hits.push_back({damage, delay});
      lives -= damage;
      return lives > 0;
    };
    made->onGameEnd = [this](int fails) { reports.push_back(fails); };
    // Both callbacks are in place before this, so nothing the start sets off can miss them.
    made->Init(nullptr, std::make_shared<WordGameItem>(GameType::WordDirectRead, word), last, {1, 2, 3}, {});
    made->StartGame(true);
    return made;
  }
  // Rounds up, so a wait is never shorter than asked: 0.5 s is 15 frames, while 0.25 s would be
  // 7.5 and runs 8. Since a frame may be gained this way, most checks stay about 0.1 s, or three
  // frames, clear of the moment they test.
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * kFps))); }

  // The fixture keeps the record alive for the whole test, so a reference sent with an event can
  // still be locked and compared with it.
  std::shared_ptr<WordData> word = ShareRecord(WordData{});
  // One entry per target raised: the start gives the first and each further turn adds one.
  std::vector<ObjectArray> triggers;
  int endGames = 0;
  // Carries over from battle to battle within a test. Cases that cost many lives set it back
  // first, because a battle stops when it reaches 0.
  int lives = 10;
  std::vector<std::pair<int, float>> hits;
  // Failure counts passed to onGameEnd. Kept apart from endGames because a battle ended from
  // outside raises END_GAME without a report.
  std::vector<int> reports;
};

TEST_F(BattleModeTest, StartingRaisesTheFirstTargetAfterTheGuide) {
  auto mode = start();
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_TRUE(mode->awake);
  ASSERT_EQ(triggers.size(), 1u);
  ASSERT_EQ(triggers[0].size(), 2u);
  EXPECT_EQ(std::any_cast<GameType>(triggers[0][0]), GameType::WordDirectRead);
  // Compares pointers, so a copy with equal content would fail.
  EXPECT_EQ(std::any_cast<ContentRef<WordData>>(triggers[0][1]).lock(), word) << "the map's own record";
}

TEST_F(BattleModeTest, APassCountsAndPaysByScoreAFailCostsALife) {
  struct Case {
    float score;
    bool passed;
    int coins;
  };
  // Each limit is tested from both sides and belongs to the higher step: 59.9 fails, 60 pays one
  // coin, 74.9 still one, 75 pays two and 90 three.
  const Case cases[] = {{59.9f, false, 0}, {60.0f, true, 1}, {74.9f, true, 1},
                        {75.0f, true, 2},  {89.9f, true, 2}, {90.0f, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    hits.clear();
    auto mode = start();
    // The coin total lives in a singleton and grows from case to case, so only the difference is
    // compared.
    const int coinsBefore = TopCmd::inst().GetCoin();
    mode->ReceiveScore(c.score);
    // No frame has run since the score: outside a pause, ReceiveScore does the counting, the coins
    // and the life hit before it returns.
    EXPECT_EQ(mode->state, BattleState::AfterScore);
    EXPECT_EQ(mode->score, c.score);
    EXPECT_EQ(mode->correctCount, c.passed ? 1 : 0);
    EXPECT_EQ(mode->failCount, c.passed ? 0 : 1);
    EXPECT_EQ(mode->streak, c.passed ? 1 : 0);
    EXPECT_EQ(mode->count(c.passed ? "AttackMonster" : "MonsterStrikesBack"), 1);
    EXPECT_EQ(TestBattleMode::CoinsFor(c.score), c.coins);
    EXPECT_EQ(TopCmd::inst().GetCoin() - coinsBefore, c.coins);
    if (c.passed) {
      EXPECT_TRUE(hits.empty());
    } else {
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0], std::make_pair(1, 0.0f)) << "the base damage and delay";
    }
    mode->EndGame();
  }
}

TEST_F(BattleModeTest, AScoreWithNoResultChangesNothing) {
  auto mode = start();
  mode->ReceiveScore(80.0f);
  // Each wait outlasts the delay of the score before it, 1 s after a pass and 2 s after a fail, so
  // the battle is back in Playing when the score without a result arrives.
  seconds(1.1);
  mode->ReceiveScore(30.0f);
  seconds(2.1);
  ASSERT_EQ(mode->turns, 2);
  const int livesBefore = lives;

  mode->ReceiveScore(-1.0f);
  EXPECT_EQ(mode->count("RetrySpeech"), 1);
  EXPECT_EQ(mode->correctCount, 1);
  EXPECT_EQ(mode->failCount, 1);
  // The fail at 30 had already cleared the streak that the pass at 80 began, so 0 is the value
  // from before.
  EXPECT_EQ(mode->streak, 0);
  EXPECT_EQ(mode->score, 30.0f) << "the last evaluated score stays";
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_EQ(lives, livesBefore);
  // Longer than either answer delay, yet shorter than the 5 s of silence that bring a taunt.
  seconds(3);
  EXPECT_EQ(mode->turns, 2) << "no turn of its own";
}

TEST_F(BattleModeTest, TheNextTurnComesAfterTheAnswerDelay) {
  struct Case {
    float score;
    double delay;
  };
  for (const Case& c : {Case{80.0f, 1.0}, Case{20.0f, 2.0}}) {
    SCOPED_TRACE(c.score);
    triggers.clear();
    auto mode = start();
    mode->ReceiveScore(c.score);
    // Brackets the delay: after a pass nothing may happen by 0.9 s and the turn must be there by
    // 1.1 s; after a fail the marks are 1.9 s and 2.1 s.
    seconds(c.delay - 0.1);
    EXPECT_EQ(mode->count("NextTurn"), 0);
    seconds(0.2);
    EXPECT_EQ(mode->turns, 1);
    EXPECT_EQ(mode->state, BattleState::Playing);
    EXPECT_EQ(triggers.size(), 2u) << "the next target";
    mode->EndGame();
  }
}

TEST_F(BattleModeTest, AScoreDuringAPauseIsHandledOnResumeWithTheSameDelay) {
  struct Case {
    float score;
    double delay;
  };
  for (const Case& c : {Case{80.0f, 1.0}, Case{20.0f, 2.0}}) {
    SCOPED_TRACE(c.score);
    hits.clear();
    auto mode = start();
    mode->Pause();
    engine::Time::setTimeScale(0);
    mode->ReceiveScore(c.score);
    EXPECT_EQ(mode->state, BattleState::Scored);
    EXPECT_EQ(mode->correctCount + mode->failCount, 0) << "kept, not handled";
    EXPECT_TRUE(hits.empty());
    // Two seconds' worth of frames, as long as the longer delay. With time held, none of it may
    // count towards the delay.
    frames(60);

    // Time runs again before Resume, which handles the kept score at once. The answer delay starts
    // here and not when the score came in, so the full 1 s or 2 s is still ahead.
    engine::Time::setTimeScale(1);
    mode->Resume();
    EXPECT_EQ(mode->state, BattleState::AfterScore);
    EXPECT_EQ(mode->correctCount + mode->failCount, 1);
    EXPECT_EQ(hits.size(), c.score < 60 ? 1u : 0u);
    seconds(c.delay - 0.1);
    EXPECT_EQ(mode->count("NextTurn"), 0);
    seconds(0.2);
    EXPECT_EQ(mode->turns, 1);
    mode->EndGame();
  }
}

TEST_F(BattleModeTest, APauseInsideTheAnswerDelayGivesOneTurnOnResume) {
  struct Case {
    const char* what;
    double pausedScale;   // the HUD's pause holds game time; a bare Pause does not
  };
  for (const Case& c : {Case{"time held", 0.0}, Case{"time running", 1.0}}) {
    SCOPED_TRACE(c.what);
    triggers.clear();
    auto mode = start();
    mode->ReceiveScore(80.0f);
    seconds(0.5);
    mode->Pause();
    engine::Time::setTimeScale(c.pausedScale);
    // Half of the 1 s delay is gone when the pause begins. With time running the delay falls due
    // in here and must not give a turn; with time held it still has 0.5 s left.
    seconds(2);
    EXPECT_EQ(mode->turns, 0);

    mode->Resume();
    engine::Time::setTimeScale(1);
    // No frame runs between Resume and this check, so Resume itself takes the turn, whether or not
    // the delay had run out.
    EXPECT_EQ(mode->turns, 1) << "at once";
    // Gives what was left of the old delay time to run out; if it were still live, it would add a
    // second turn.
    seconds(3);
    EXPECT_EQ(mode->turns, 1);
    EXPECT_EQ(triggers.size(), 2u) << "one new target";
    mode->EndGame();
  }
}

// The counterpart of the test above: Resume takes the turn at once only after a real pause, so a
// stray call has to leave the running delay alone.
TEST_F(BattleModeTest, ResumeWithoutAPauseDoesNotCutTheDelayShort) {
  auto mode = start();
  mode->ReceiveScore(80.0f);
  mode->Resume();
  EXPECT_EQ(mode->turns, 0);
  seconds(1.1);
  EXPECT_EQ(mode->turns, 1);
}

TEST_F(BattleModeTest, GoodIsSpokenAtEveryEvenStreakOfAGameThatGoesOn) {
  // Ten targets, because the script has six passes and the game must not be won on the way.
  auto mode = start(10);
  // Scores in order and the Good! lines spoken so far after each turn.
  struct Step {
    float score;
    std::size_t goods;
  };
  // The streak runs 1, 2, 3, 4, 0, 1, 2. Good! comes at 2, at 4 and, after the fail has reset it,
  // at 2 again, which makes three.
  const Step steps[] = {{80, 0}, {80, 1}, {80, 1}, {80, 2}, {20, 2}, {80, 2}, {80, 3}};
  int turn = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++turn);
    mode->ReceiveScore(s.score);
    // Covers the longer delay, so one wait fits passes and fails, and ends well before an idle
    // taunt.
    seconds(2.1);
    EXPECT_EQ(log.count(kGoodLog), s.goods);
  }
  for (const char* line : {BattleGameMode::CleanWinLine, BattleGameMode::GoodWinLine, BattleGameMode::TryHarderLine,
                           BattleGameMode::FinalVictoryLine}) {
    EXPECT_FALSE(log.contains(dialogueLog(line))) << "no end line while the game goes on";
  }
}

TEST_F(BattleModeTest, AWonGameSpeaksItsLineAndReportsItsFailuresOnce) {
  struct Case {
    int fails;
    bool last;
    const char* line;
  };
  // Up to one failure gives the clean line, two the good one, three or more the try-harder one. In
  // the last game the final line replaces them all, even with three failures.
  const Case cases[] = {{0, false, BattleGameMode::CleanWinLine},  {1, false, BattleGameMode::CleanWinLine},
                        {2, false, BattleGameMode::GoodWinLine},   {3, false, BattleGameMode::TryHarderLine},
                        {5, false, BattleGameMode::TryHarderLine}, {0, true, BattleGameMode::FinalVictoryLine},
                        {3, true, BattleGameMode::FinalVictoryLine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.last ? " (last game)" : ""));
    log.clear();
    reports.clear();
    endGames = 0;
    lives = 10;
    // With a single target the first pass wins, and the failures before it do not use the target
    // up.
    auto mode = start(1, c.last);
    for (int i = 0; i < c.fails; ++i) {
      mode->ReceiveScore(10.0f);
      seconds(2.1);
    }
    mode->ReceiveScore(95.0f);
    // Gets past the 1 s answer delay and into the finish, where the line is spoken but the report
    // still waits.
    seconds(1.1);
    EXPECT_EQ(mode->state, BattleState::Finishing);
    EXPECT_EQ(log.count(dialogueLog(c.line)), 1u);
    EXPECT_FALSE(log.contains(kGoodLog));
    EXPECT_TRUE(reports.empty()) << "not before the finish delay";

    seconds(1.1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], c.fails);
    EXPECT_EQ(endGames, 1);
    EXPECT_TRUE(mode->HasEnded());
    seconds(3);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(endGames, 1);
  }
}

TEST_F(BattleModeTest, ALineWithoutItsClipIsLoggedAndTheGameGoesOn) {
  // The dialogue facade throws for a clip the build lacks; the battle's spoken lines share one guard.
  struct Unvoiced : TestBattleMode {
    using TestBattleMode::SpeakInstruction;
    std::string GetInstructionLine() const override { return "Dialogs/no such line"; }
  };
  // Neither Init nor StartGame is called: the guard has to work for the spoken line alone.
  Unvoiced mode;
  EXPECT_NO_THROW(mode.SpeakInstruction());
  EXPECT_TRUE(log.containsPart("no such line"));
}

TEST_F(BattleModeTest, SilenceTauntsAfterFiveSecondsAndAttacksFiveLater) {
  auto mode = start();
  // The checks fall at 4.9, 5.1, 9.8 and 10.0 s in total, on both sides of the taunt and then up
  // to the attack.
  seconds(4.9);
  EXPECT_EQ(mode->count("OnIdleTaunt"), 0);
  seconds(0.2);
  EXPECT_EQ(mode->count("OnIdleTaunt"), 1);
  seconds(4.7);
  EXPECT_EQ(mode->count("OnIdleAttack"), 0);
  EXPECT_TRUE(hits.empty());
  seconds(0.2);
  EXPECT_EQ(mode->count("OnIdleAttack"), 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], std::make_pair(1, 0.5f)) << "shown when the attack is over";
}

TEST_F(BattleModeTest, APauseHoldsTheIdleChain) {
  auto mode = start();
  seconds(3);
  mode->Pause();
  seconds(10);   // time keeps running: only the idle timer stands
  EXPECT_EQ(mode->count("OnIdleTaunt"), 0);
  mode->Resume();
  // The 3 s before the pause count: 3 + 1.9 is 4.9 s and still silent, 0.2 more makes 5.1 and the
  // taunt comes.
  seconds(1.9);
  EXPECT_EQ(mode->count("OnIdleTaunt"), 0);
  seconds(0.2);
  EXPECT_EQ(mode->count("OnIdleTaunt"), 1);
}

TEST_F(BattleModeTest, TheLastLifeStopsTheBattleForGood) {
  enum class Loss { FailedAnswer, IdleAttack, OwnHit };
  struct Case {
    const char* what;
    Loss loss;
  };
  const Case cases[] = {{"failed answer", Loss::FailedAnswer},
                        {"idle attack", Loss::IdleAttack},
                        {"the battle's own hit, idle chain running", Loss::OwnHit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lives = 1;
    hits.clear();
    reports.clear();
    auto mode = start();
    switch (c.loss) {
      case Loss::FailedAnswer: {
        mode->ReceiveScore(20.0f);
        // The life is taken first, because its result decides whether the battle is over. The
        // monster's strike still runs before OnOutOfLives.
        std::vector<std::string> order(mode->calls.end() - 3, mode->calls.end());
        EXPECT_EQ(order, (std::vector<std::string>{"onLifeHit", "MonsterStrikesBack", "OnOutOfLives"}));
        break;
      }
      case Loss::IdleAttack:
        seconds(10.1);
        break;
      case Loss::OwnHit:
        seconds(2);
        // HitLife passes on the false that the fixture's callback returns at 0 lives.
        EXPECT_FALSE(mode->HitLife(1, 0.0f));
        break;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(mode->IsStopped());
    EXPECT_EQ(mode->count("OnOutOfLives"), 1);
    EXPECT_EQ(mode->idleTimer, nullptr);
    EXPECT_EQ(mode->answerDelay, nullptr);

    // Taken per case, since only the failed answer has counted a failure by now.
    const int passes = mode->correctCount;
    const int fails = mode->failCount;
    // One score of each kind, a pass, a fail and no result: a stopped battle must ignore all
    // three.
    mode->ReceiveScore(95.0f);
    mode->ReceiveScore(10.0f);
    mode->ReceiveScore(-1.0f);
    EXPECT_FALSE(mode->HitLife(1, 0.0f));
    // Long enough for both answer delays and two full idle chains, so any timer left running would
    // show.
    seconds(25);
    EXPECT_EQ(mode->correctCount, passes);
    EXPECT_EQ(mode->failCount, fails);
    EXPECT_EQ(hits.size(), 1u) << "no further life taken";
    EXPECT_EQ(mode->count("OnOutOfLives"), 1);
    EXPECT_EQ(mode->count("NextTurn"), 0);
    EXPECT_EQ(mode->count("RetrySpeech"), 0);
    EXPECT_EQ(mode->count("OnIdleTaunt"), c.loss == Loss::IdleAttack ? 1 : 0) << "the idle chain ends with the last life";
    EXPECT_TRUE(reports.empty()) << "a lost game never reports as over";

    mode->EndGame();   // the retry still releases and tells the HUD
    EXPECT_TRUE(mode->HasEnded());
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(BattleModeTest, ARetryDuringTheDelayOrTheFinishRunsNothingOfTheOldGame) {
  struct Case {
    const char* what;
    float score;
    double before;   // seconds from the score to the retry
  };
  // With one target a pass wins. The first two retries fall inside the 1 s and 2 s answer delays;
  // the third comes after its delay has passed, about half a second into the finish.
  const Case cases[] = {{"answer delay after a pass", 80.0f, 0.5},
                        {"answer delay after a fail", 20.0f, 1.5},
                        {"finish delay", 95.0f, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    triggers.clear();
    reports.clear();
    endGames = 0;
    auto mode = start(1);
    mode->ReceiveScore(c.score);
    seconds(c.before);
    const int turnsBefore = mode->turns;
    mode->Stop();
    mode->EndGame();
    EXPECT_EQ(endGames, 1);
    // At least 5.5 s since the start in every case, so a surviving idle chain would have taunted
    // by now.
    seconds(5);
    EXPECT_EQ(mode->turns, turnsBefore);
    EXPECT_EQ(triggers.size(), 1u);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(mode->count("OnIdleTaunt"), 0) << "the idle chain went with the game";
  }
}

TEST_F(BattleModeTest, EndGameBeforeStartIsSafeAndEndsOnce) {
  // Built without the fixture's start(), so it has no callbacks and no Init when it is ended.
  auto mode = std::make_shared<TestBattleMode>();
  mode->Stop();
  mode->EndGame();
  mode->EndGame();
  EXPECT_EQ(endGames, 1);
  EXPECT_TRUE(mode->HasEnded());
  // A mode that has ended cannot be started again: the start raises no target, the score is not
  // counted and no idle timer begins.
  mode->StartGame(true);
  mode->ReceiveScore(90.0f);
  seconds(12);
  EXPECT_TRUE(triggers.empty());
  EXPECT_EQ(mode->count("OnIdleTaunt"), 0);
  EXPECT_EQ(mode->correctCount, 0);
}

TEST_F(BattleModeTest, TheGuideContinuationDoesNothingAfterEndGame) {
  TempFolder data;
  engine::AppEnvironment::setPersistentDataPath(data.path());
  // Written before StartGame, so that the guide finds a clip to play and the start has something
  // to wait for.
  data.write("guide/word_direct_read.mp4", "SIMVIDEO duration=500 width=32 height=18\n");
  auto mode = std::make_shared<TestBattleMode>();
  mode->guideSeen = false;
  mode->StartGame(true);
  frames(3);
  EXPECT_EQ(mode->state, BattleState::Initial) << "waiting for the guide";
  mode->Stop();
  mode->EndGame();
  auto guide = GuideCameraMgr::Instance().tcs;
  // The guide must really finish, since GuideDone could not have run before that and the zero
  // below would prove nothing.
  ASSERT_TRUE(eng().runUntil([&] { return guide->isDone(); }, 90));
  seconds(12);
  EXPECT_EQ(mode->count("GuideDone"), 0);
  EXPECT_TRUE(triggers.empty());
  EXPECT_EQ(mode->count("OnIdleTaunt"), 0);
}

TEST_F(BattleModeTest, TheFinishWaitsForResumeAndReportsOnce) {
  auto mode = start(1);
  mode->ReceiveScore(95.0f);
  seconds(1.1);
  ASSERT_EQ(mode->state, BattleState::Finishing);
  mode->Pause();
  seconds(2);   // the finish timer comes due while paused and does nothing
  EXPECT_TRUE(reports.empty());
  // The report comes from Resume itself, with no frame in between. The further pauses and resumes
  // must not send it again.
  mode->Resume();
  ASSERT_EQ(reports.size(), 1u);
  mode->Resume();
  mode->Pause();
  mode->Resume();
  seconds(3);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(endGames, 1);
}

TEST_F(BattleModeTest, TheReportMayDropTheMode) {
  auto mode = start(1);
  core::WeakRef<TestBattleMode> weak(mode.get());
  // Takes the place of the fixture's callback. It frees the mode while the mode is still calling
  // it, so code that runs after the report must not rely on the caller keeping the mode alive.
  mode->onGameEnd = [this, &mode](int fails) {
    reports.push_back(fails);
    mode.reset();   // the last hold on the mode goes inside its own report
  };
  mode->ReceiveScore(95.0f);
  seconds(2.2);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_FALSE(weak);
  // Gives anything still scheduled for the freed mode time to run and show itself.
  seconds(2);
}

}  // namespace
