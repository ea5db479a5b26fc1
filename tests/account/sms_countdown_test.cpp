// The SMS code's countdown that both code screens use: one tick a second
// on the game clock from the full length down to 0 (then "超时" and no more
// ticks), a new start replacing the running count, and nothing left ticking
// once the screen's window or the countdown is gone. Then both screens: each
// counts with it into its own text and page and leaves no timer behind when
// it closes mid-count.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "framework/timers/Timer.h"
#include "server/account/BindPhoneOtherLoginUI.h"
#include "server/account/RegisCmd.h"
#include "server/account/SmsCountdown.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

constexpr int kFramesPerSecond = 30;

/// Timers that would still call back: the countdown's and whatever else runs.
int liveTimers(engine::Engine& eng) {
  auto* manager = eng.findObjectOfType<Timer::TimerManager>();
  if (!manager) return 0;
  int live = 0;
  for (const auto* list : {&manager->_timers, &manager->_timersToAdd})
    for (const Timer::Ptr& timer : *list)
      if (timer && !timer->isDone()) ++live;
  return live;
}

class SmsCountdownTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    window = &addUIObject(0, 0, 1080, 1920);
    pages = &window->addController("绑定手机号", {{"0", "获取验证码"}, {"1", "等待验证码"}, {"2", "超时"}});
    text = &addUIObject<gui::UIText>(0, 0, 200, 60, window, "CountNumTxt");
    countdown = std::make_unique<SmsCountdown>(window, text, pages);
  }
  void TearDown() override {
    countdown.reset();
    EngineTest::TearDown();
  }
  std::string shown() const { return text->text(); }

  gui::UIComponent* window = nullptr;
  gui::Controller* pages = nullptr;
  gui::UIText* text = nullptr;
  std::unique_ptr<SmsCountdown> countdown;
};

TEST_F(SmsCountdownTest, ItCountsOneASecondFromTheFullLengthAndStopsAtZero) {
  countdown->start();
  EXPECT_EQ(shown(), "60") << "at once";
  EXPECT_EQ(pages->selectedPage(), SmsCountdown::kWaitingPage);
  EXPECT_TRUE(countdown->running());
  frames(kFramesPerSecond - 1);
  EXPECT_EQ(shown(), "60") << "not yet a second";
  for (int left = 59; left >= 1; --left) {
    frames(kFramesPerSecond);
    ASSERT_EQ(shown(), std::to_string(left));
    ASSERT_EQ(countdown->left(), left);
    ASSERT_EQ(pages->selectedPage(), SmsCountdown::kWaitingPage) << left;
  }
  frames(kFramesPerSecond);
  EXPECT_EQ(shown(), "0");
  EXPECT_EQ(pages->selectedPage(), SmsCountdown::kTimedOutPage) << "as it shows 0";
  EXPECT_FALSE(countdown->running());
  frames(3 * kFramesPerSecond);
  EXPECT_EQ(shown(), "0") << "never below 0";
  EXPECT_EQ(liveTimers(eng()), 0);
}

TEST_F(SmsCountdownTest, StartingAgainReplacesTheRunningCount) {
  struct Case {
    const char* name;
    int framesBefore;
    const char* shownBefore;
    bool start;   // else only the full length is shown, as while a code is asked for
  };
  const std::vector<Case> cases = {
      // Half a second into a tick: a second timer beside the new one would tick half a second early.
      {"started again mid-count", 20 * kFramesPerSecond + 15, "40", true},
      {"the full length shown mid-count", 20 * kFramesPerSecond + 15, "40", false},
      {"started again once run out", 61 * kFramesPerSecond, "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    countdown->start();
    frames(c.framesBefore);
    EXPECT_EQ(shown(), c.shownBefore);
    c.start ? countdown->start() : countdown->showFull();
    EXPECT_EQ(shown(), "60") << "at once";
    EXPECT_EQ(pages->selectedPage(), SmsCountdown::kWaitingPage);
    EXPECT_TRUE(countdown->running());
    EXPECT_EQ(liveTimers(eng()), 1) << "one count only";
    frames(kFramesPerSecond);
    EXPECT_EQ(shown(), "59");
    frames(kFramesPerSecond);
    EXPECT_EQ(shown(), "58") << "one tick a second, not two";
    countdown->stop();
    frames(1);
  }
}

TEST_F(SmsCountdownTest, NothingTicksOnceTheWindowOrTheCountdownIsGoneOrStopped) {
  enum class End { Stopped, CountdownFreed, WindowDisposed };   // the window last: it takes the text along
  for (End end : {End::Stopped, End::CountdownFreed, End::WindowDisposed}) {
    SCOPED_TRACE(static_cast<int>(end));
    countdown = std::make_unique<SmsCountdown>(window, text, pages);
    countdown->start();
    frames(10 * kFramesPerSecond);
    ASSERT_EQ(shown(), "50");
    ASSERT_EQ(liveTimers(eng()), 1);
    switch (end) {
      case End::Stopped: countdown->stop(); break;
      case End::CountdownFreed: countdown.reset(); break;
      case End::WindowDisposed:
        window->dispose();
        EXPECT_FALSE(countdown->running()) << "at once, before the window is freed";
        break;
    }
    EXPECT_EQ(liveTimers(eng()), 0);
    if (end == End::WindowDisposed) {
      // The countdown outlives the window's text here: no tick may reach it (the sanitizers watch).
      frames(3 * kFramesPerSecond);
      EXPECT_EQ(liveTimers(eng()), 0);
    } else {
      frames(3 * kFramesPerSecond);
      EXPECT_EQ(shown(), "50") << "and the page stays";
      EXPECT_EQ(pages->selectedPage(), SmsCountdown::kWaitingPage);
    }
  }
}

TEST_F(SmsCountdownTest, WithoutATextOrAPageItStillCountsAndEnds) {
  SmsCountdown bare(nullptr, nullptr, nullptr, 2);
  bare.start();
  EXPECT_EQ(bare.left(), 2);
  frames(kFramesPerSecond);
  EXPECT_EQ(bare.left(), 1);
  frames(kFramesPerSecond);
  EXPECT_EQ(bare.left(), 0);
  EXPECT_FALSE(bare.running());
}

// Both code screens, on the login road's fixture.
using namespace login_road_test;

class CodeScreenCountdownTest : public LoginRoadFixture {};

TEST_F(CodeScreenCountdownTest, BothScreensCountWithItAndLeaveNoTimerWhenClosedMidCount) {
  struct Screen {
    const char* name;
    std::function<void()> open;
    std::function<gui::UIButton*()> ask;
    std::function<gui::UIText*()> count;
    std::function<gui::Controller*()> page;
    std::function<void()> close;
  };
  auto binding = [this] {
    auto* window = modules().getModule<BindPhoneOtherLoginUI>();
    return window ? window->UI_BindPhoneOtherLogin : nullptr;
  };
  const std::vector<Screen> screens = {
      {"the phone login's code screen",
       [this] {
         modules().open<RegisUI>();
         RegisCmd::inst().SetPhoneNum(kNumber);
       },
       [this] { return regis()->VerificationBtn; }, [this] { return regis()->CountNum; },
       [this] { return regis()->YanZhengMa; }, [this] { modules().close<RegisUI>(true); }},
      {"the phone binding",
       [&] {
         modules().open<BindPhoneOtherLoginUI>();
         binding()->PhoneNumTxt->setText(kNumber);
         binding()->DonePhoneBtn->dispatchClick();
       },
       [&] { return binding()->GetVerifyCodeBtn; }, [&] { return binding()->CountNumTxt; },
       [&] { return binding()->BangDingShouJiHao; }, [this] { modules().close<BindPhoneOtherLoginUI>(true); }},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    restart();
    server->reply("POST", kSmsPath, 200, reply(200, "null"));
    s.open();
    frames(1);
    const int before = liveTimers(eng());
    s.ask()->dispatchClick();
    ASSERT_TRUE(eng().runUntil([&] { return log.contains("[ConnectSuccessed] Send SmsCode Successe"); }, 300));
    EXPECT_EQ(s.page()->selectedPage(), SmsCountdown::kWaitingPage);
    EXPECT_EQ(s.count()->text(), "60");
    EXPECT_EQ(liveTimers(eng()), before + 1) << "one countdown";
    frames(kFramesPerSecond + 1);
    EXPECT_EQ(s.count()->text(), "59");
    s.close();
    frames(1);
    EXPECT_EQ(liveTimers(eng()), before) << "nothing of the closed screen ticks";
    frames(2 * kFramesPerSecond);
  }
}

}  // namespace
