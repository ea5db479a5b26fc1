// The game-mode base: the pass mark and the base rules, and what a mode
// owns. Nothing a mode started outlives its end: owned timers, tweens and
// the wait for the guide video do nothing after ReleaseOwned, or after the
// mode is gone, and releasing twice is harmless.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "missions/core/GameMode.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Settings.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "world/guide/GuideCameraMgr.h"

namespace {

// The least a mode must be; the owning helpers made public to drive them.
class ProbeMode : public GameMode {
 public:
  // Stands in for a real mode's own rule: the tests set it directly to drive IsFinalVictory.
  bool complete = false;

  GameType GetGameType() const override { return GameType::WordFollowRead; }
  // unseenGuideOfHalfASecond writes its video to this same relative path, so the two strings must
  // change together.
  std::string GetGuideVideo() const override { return "guide/word_follow_read.mp4"; }
  // The settings key that decides whether AwaitGuide waits. The tests store and delete it as a
  // literal, so a new key here has to be repeated there.
  std::string GetGuideKey() const override { return "WordFollowRead"; }
  bool IsComplete() const override { return complete; }
  void StartGame(bool) override {}
  // Does nothing but release, so HasEnded being true after EndGame shows that ReleaseOwned itself
  // marks the mode as ended.
  void EndGame() override { ReleaseOwned(); }
  void Pause() override {}
  void Resume() override {}
  void ReceiveScore(float value) override { score = value; }

  using GameMode::After;
  using GameMode::AwaitGuide;
  using GameMode::Own;
  using GameMode::ReleaseOwned;

 protected:
  void AttackMonster() override {}
  void MonsterStrikesBack() override {}
  void RetrySpeech() override {}
  void NextTurn() override {}
  void PlayResultLine() override {}
};

class GameModeTest : public EngineTest {
 protected:
  void TearDown() override {
    // Fixture members outlive TearDown, so without this reset the mode would cancel its timers and
    // tweens only after EngineTest had torn down.
    mode.reset();
    EngineTest::TearDown();
  }

  // A guide the device has not seen, whose kept copy plays for half a second.
  void unseenGuideOfHalfASecond() {
    // The guide's relative path is looked up under this folder, so each test gets its own copy
    // from the temporary folder.
    engine::AppEnvironment::setPersistentDataPath(data.path());
    data.write("guide/word_follow_read.mp4", "SIMVIDEO duration=500 width=32 height=18\n");
    // A value left under this key would make the guide count as seen, and AwaitGuide would go on
    // at once instead of waiting.
    engine::Settings::deleteKey("WordFollowRead");
  }

  std::unique_ptr<ProbeMode> mode = std::make_unique<ProbeMode>();
  TempFolder data;
};

TEST_F(GameModeTest, BaseRules) {
  struct Case {
    float score;
    bool passed;
  };
  // 59.9 and 60 sit on either side of the pass mark and show that 60 itself passes.
  const Case marks[] = {{0.0f, false}, {59.9f, false}, {60.0f, true}, {100.0f, true}};
  for (const Case& c : marks) {
    mode->score = c.score;
    EXPECT_EQ(mode->IsPassed(), c.passed) << c.score;
  }

  struct Victory {
    bool last;
    bool complete;
    bool final;
  };
  // All four combinations: being the last game or being complete is not enough alone, only both
  // together give the final victory.
  const Victory victories[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  for (const Victory& c : victories) {
    mode->isLastGame = c.last;
    mode->complete = c.complete;
    EXPECT_EQ(mode->IsFinalVictory(), c.final) << "last " << c.last << ", complete " << c.complete;
  }

  EXPECT_EQ(mode->GetLifeLossDelay(), 0.0f);
  EXPECT_EQ(mode->GetLifeDamage(), 1);
}

TEST_F(GameModeTest, AnOwnedTimerRunsOnceOnGameTimeAndNotAfterTheEnd) {
  int early = 0;
  int late = 0;
  mode->After(0.5f, [&] { ++early; });
  mode->After(2.0f, [&] { ++late; });
  frames(20);   // 0.67 s
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);

  mode->EndGame();
  // 90 frames at 30 a second add 3 s, 3.67 s in all, so the 2 s timer would have run by now had it
  // not been cancelled.
  frames(90);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0) << "cancelled by the end";
  EXPECT_TRUE(mode->HasEnded());

  // Asked for after the end: already done, never runs.
  Timer::Ptr after = mode->After(0.1f, [&] { ++late; });
  // A mode that has ended still hands back a timer, not null, so callers can query the result
  // without a check.
  EXPECT_TRUE(after->isDone());
  frames(10);
  EXPECT_EQ(late, 0);
}

TEST_F(GameModeTest, AnOwnedTimerDoesNothingOnceTheModeIsGone) {
  int ran = 0;
  // The test keeps its own pointer, so the timer can still be asked for its state once the mode is
  // destroyed.
  Timer::Ptr timer = mode->After(0.2f, [&] { ++ran; });
  mode.reset();
  EXPECT_TRUE(timer->isDone()) << "the mode's end cancels what it owned";
  frames(20);
  EXPECT_EQ(ran, 0);
}

TEST_F(GameModeTest, ReleaseOwnedKillsTweensAndIsSafeTwice) {
  float value = 0.0f;
  auto tween = tween::floatTo([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0);
  mode->Own(tween);
  // 6 frames are 0.2 s of a 1 s tween: the value has moved but is still short of 10, which lets a
  // kill be told from a completion.
  frames(6);
  const float reached = value;
  EXPECT_GT(reached, 0.0f);

  mode->ReleaseOwned();
  mode->ReleaseOwned();
  EXPECT_FALSE(tween->isActive());
  // 40 frames are 1.33 s, longer than the whole tween, so one still running would have changed the
  // value.
  frames(40);
  EXPECT_EQ(value, reached) << "killed where it was, not completed";

  // Given after the end: killed at once.
  auto late = tween::floatTo([&] { return value; }, [&](float v) { value = v; }, 0.0f, 1.0);
  mode->Own(late);
  EXPECT_FALSE(late->isActive());
}

TEST_F(GameModeTest, ASeenGuideGoesOnAtOnce) {
  engine::Settings::setString("WordFollowRead", GuideCameraMgr::ShownValue);
  int then = 0;
  mode->AwaitGuide([&] { ++then; });
  // Checked before any frame runs: for a seen guide the continuation is called inside AwaitGuide
  // itself.
  EXPECT_EQ(then, 1);
  frames(10);
  EXPECT_EQ(then, 1);
}

TEST_F(GameModeTest, AnUnseenGuideGoesOnWhenItsVideoEnds) {
  unseenGuideOfHalfASecond();
  int then = 0;
  mode->AwaitGuide([&] { ++then; });
  EXPECT_EQ(then, 0);
  ASSERT_TRUE(eng().runUntil([&] { return then > 0; }, 90));
  EXPECT_TRUE(GuideCameraMgr::Instance().tcs->isDone());
  frames(10);
  EXPECT_EQ(then, 1);
}

TEST_F(GameModeTest, TheGuideContinuationDoesNothingAfterTheEndOrTheMode) {
  struct Case {
    const char* what;
    bool destroy;   // the mode goes, instead of only ending
  };
  const Case cases[] = {{"ended", false}, {"destroyed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set up afresh in each round, so the second does not depend on what the first round's guide
    // left in the settings.
    unseenGuideOfHalfASecond();
    mode = std::make_unique<ProbeMode>();
    int then = 0;
    mode->AwaitGuide([&] { ++then; });
    // 3 frames are 0.1 s, so the half-second video is still playing when the mode ends or goes.
    frames(3);
    if (c.destroy) {
      mode.reset();
    } else {
      mode->EndGame();
    }
    auto guide = GuideCameraMgr::Instance().tcs;
    ASSERT_TRUE(eng().runUntil([&] { return guide->isDone(); }, 90)) << "the guide itself still ends";
    // A few frames more, in case the continuation were to run later than the guide's own end.
    frames(5);
    EXPECT_EQ(then, 0);
  }
}

TEST_F(GameModeTest, AGuideAskedForAfterTheEndIsNeverShown) {
  mode->EndGame();
  engine::Settings::deleteKey("WordFollowRead");
  int then = 0;
  mode->AwaitGuide([&] { ++then; });
  frames(10);
  EXPECT_EQ(then, 0);
  // IsGuide is true while the guide has still to be shown.
  EXPECT_TRUE(GuideCameraMgr::IsGuide("WordFollowRead")) << "not marked seen by a game that is over";
}

}  // namespace
