// Counted timers: progress and completion timing, loops with carry-over,
// pause, cancel, owners, registration and cancellation during a pass, real
// time at time scale 0, and errors thrown by callbacks.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/timers/Loom.h"
#include "framework/timers/Timer.h"
#include "framework/timers/TimerExtensions.h"
#include "support/EngineTest.h"

namespace {

class TimerTest : public EngineTest {
 protected:
  Timer::TimerManager& manager() {
    auto* m = eng().findObjectOfType<Timer::TimerManager>();
    EXPECT_NE(m, nullptr);
    return *m;
  }
};

struct Owner : engine::Component {};

TEST_F(TimerTest, AOneShotTimerReportsProgressEveryFrameAndCompletesOnce) {
  std::vector<float> progress;
  int completions = 0;
  int completedInFrame = 0;
  Timer::Register(1.0f, [&] {
    ++completions;
    completedInFrame = eng().clock().frameCount;
  }, false, [&](float ratio) { progress.push_back(ratio); });

  frames(40);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completedInFrame, 30);
  ASSERT_EQ(progress.size(), 30u);
  EXPECT_FLOAT_EQ(progress.front(), 0.0f);
  EXPECT_NEAR(progress[1], 1.0f / 30, 1e-5);
  EXPECT_NEAR(progress.back(), 29.0f / 30, 1e-5);
  for (float p : progress) EXPECT_LT(p, 1.0f);
}

TEST_F(TimerTest, ALoopingTimerCarriesTheExcessIntoTheNextPeriod) {
  int completions = 0;
  auto timer = Timer::Register(1.0f, [&] { ++completions; }, true);
  eng().frame(0.1);   // counted from the pass after registration
  eng().frame(1.2);
  EXPECT_EQ(completions, 1) << "at most one completion per frame";
  EXPECT_NEAR(timer->GetTimeElapsed(), 0.3f, 1e-5);
  eng().frame(0.7);
  EXPECT_EQ(completions, 2);
  EXPECT_NEAR(timer->GetTimeElapsed(), 0.0f, 1e-5);
  EXPECT_FALSE(timer->isDone());
}

TEST_F(TimerTest, PausedTimeIsNeverCounted) {
  int completions = 0;
  auto timer = Timer::Register(10.0f, [&] { ++completions; });
  for (int s = 0; s < 5; ++s) eng().frame(1.0);
  timer->Pause();
  for (int s = 0; s < 5; ++s) eng().frame(1.0);
  EXPECT_NEAR(timer->GetTimeElapsed(), 5.0f, 1e-5);
  Timer::Resume(timer);
  for (int s = 0; s < 4; ++s) eng().frame(1.0);
  EXPECT_EQ(completions, 0);
  eng().frame(1.0);
  EXPECT_EQ(completions, 1) << "completes at 15 s: delayed by the 5 s pause";
}

TEST_F(TimerTest, CancelStopsATimerAndDoesNothingOnceItIsDone) {
  int completions = 0;
  auto cancelled = Timer::Register(0.5f, [&] { ++completions; });
  auto completed = Timer::Register(0.1f, [&] { ++completions; });
  frames(1);
  Timer::Cancel(cancelled);
  frames(20);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(cancelled->isCancelled());
  completed->Cancel();
  EXPECT_FALSE(completed->isCancelled());
  EXPECT_TRUE(completed->isDone());
  Timer::Cancel(nullptr);
  Timer::Pause(nullptr);
  Timer::Resume(nullptr);
  EXPECT_TRUE(manager()._timers.empty()) << "done timers leave the pass";
}

TEST_F(TimerTest, ATimerDiesWithItsOwner) {
  auto& owner = eng().createObject("icon").addComponent<Owner>();
  int ticks = 0;
  auto timer = TimerExtensions::AttachTimer(owner, 0.1f, [&] { ++ticks; }, nullptr, true);
  frames(4);
  EXPECT_EQ(ticks, 1);
  eng().destroy(owner.sceneObject());
  frames(1);   // the owner is freed at the end of this frame
  int ticksAtDeath = ticks;
  frames(10);
  EXPECT_EQ(ticks, ticksAtDeath);
  EXPECT_TRUE(timer->isOwnerDestroyed());
  EXPECT_TRUE(timer->isDone());
  EXPECT_TRUE(manager()._timers.empty());
}

TEST_F(TimerTest, TimersRegisteredDuringAPassCountFromTheNextOne) {
  std::vector<int> counted;
  Timer::Ptr inner;
  Timer::Register(0.01f, [&] {
    inner = Timer::Register(0.01f, [&] { counted.push_back(eng().clock().frameCount); });
    EXPECT_EQ(manager()._timersToAdd.size(), 1u);
  });
  frames(1);   // outer completes in its first pass
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(counted.empty());
  frames(1);
  EXPECT_EQ(counted, std::vector<int>{2});
}

TEST_F(TimerTest, NewTimersJoinTheEndOfTheListAtTheStartOfAPass) {
  std::vector<char> order;
  Timer::Register(0.01f, [&] { order.push_back('a'); }, true);
  frames(1);
  Timer::Register(0.01f, [&] { order.push_back('b'); }, true);
  Timer::Register(0.01f, [&] { order.push_back('c'); }, true);
  order.clear();
  frames(1);
  EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c'}));
}

TEST_F(TimerTest, CancellingAllDropsTimersRegisteredInTheSameFrameUncalled) {
  int calls = 0;
  auto active = Timer::Register(0.01f, [&] { ++calls; }, true);
  frames(1);
  auto fresh = Timer::Register(0.01f, [&] { ++calls; });
  calls = 0;
  Timer::CancelAllRegisteredTimers();
  frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(active->isCancelled());
  EXPECT_FALSE(fresh->isCancelled()) << "dropped, not cancelled";
}

TEST_F(TimerTest, CancellingAllFromACallbackEndsThePass) {
  int later = 0;
  Timer::Register(0.01f, [] { Timer::CancelAllRegisteredTimers(); });
  auto after = Timer::Register(0.01f, [&] { ++later; }, true);
  frames(3);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(after->isCancelled());
  EXPECT_TRUE(manager()._timers.empty());
}

TEST_F(TimerTest, RealTimeTimersRunWhileGameTimeStandsStill) {
  int real = 0, game = 0;
  Timer::Register(0.5f, [&] { ++real; }, false, nullptr, true);
  Timer::Register(0.5f, [&] { ++game; });
  engine::Time::setTimeScale(0);
  frames(30);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  engine::Time::setTimeScale(1);
  frames(16);
  EXPECT_EQ(game, 1);
}

TEST_F(TimerTest, AThrowingCallbackEndsThePassAndDoesNotFireAgain) {
  int throws = 0, second = 0;
  Timer::Register(0.01f, [&] {
    ++throws;
    throw std::runtime_error("callback failed");
  });
  auto next = Timer::Register(0.05f, [&] { ++second; });
  frames(1);
  EXPECT_EQ(throws, 1);
  EXPECT_TRUE(log.containsPart("[Engine] update of Timer::TimerManager failed: callback failed"));
  EXPECT_FLOAT_EQ(next->GetTimeElapsed(), 0.0f) << "the timers after it wait for the next frame";
  frames(5);
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(TimerTest, ResetCountsFromZeroAndKeepsTheMarks) {
  auto timer = Timer::Register(1.0f, nullptr);
  frames(15);
  timer->Reset();
  EXPECT_FLOAT_EQ(timer->GetTimeElapsed(), 0.0f);
  EXPECT_FLOAT_EQ(timer->GetTimeRemaining(), 1.0f);
  frames(15);
  EXPECT_NEAR(timer->GetRatioComplete(), 0.5f, 1e-5);
  EXPECT_NEAR(timer->GetRatioRemaining(), 0.5f, 1e-5);
  timer->Cancel();
  timer->Reset();
  EXPECT_TRUE(timer->isCancelled());
}

TEST_F(TimerTest, TheManagerLivesOnItsOwnObjectAcrossSceneLoads) {
  eng().scenes().registerScene("Main", [] {});
  int completions = 0;
  Timer::Register(0.5f, [&] { ++completions; });
  engine::SceneObject* object = eng().find("TimerManager");
  ASSERT_NE(object, nullptr);
  eng().scenes().loadScene("Main");
  frames(20);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(eng().find("TimerManager"), object);
}

TEST_F(TimerTest, AManagerDestroyedByMistakeIsReplacedOnTheNextRegistration) {
  Timer::Register(1.0f, nullptr);
  eng().destroy(*eng().find("TimerManager"));
  frames(1);
  int completions = 0;
  Timer::Register(0.1f, [&] { ++completions; });
  frames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, LoomRunsOnAThreadAndLogsWhatEscapesIt) {
  std::atomic<bool> ran{false};
  Loom::RunAsync([&] { ran = true; });
  Loom::RunAsync([] { throw std::runtime_error("no code found"); });
  ASSERT_TRUE(eng().runUntil([&] { return ran.load() && log.contains("[Loom] no code found"); }));
}

}  // namespace
