// The rest-time reminder on the simulated clock (quarter-second frames, so
// every second ends exactly on a frame): what counts as learning (only
// landscape-left, read from the orientation at the request, not from the
// screen's size), the count standing still at time scale 0 and adding up
// across cards, the rest panel with the 1800th second, its countdown from
// the end of the entry transition down to "000", the exit transition and
// learning counted again from its end.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIManager.h"
#include "hud/rest/RestTimeMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/UI_XiuXiShiJian.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using engine::ScreenOrientation;

constexpr double kStep = 0.25;               // seconds per frame: binary-exact, 4 frames a second
// Must stay 1 / kStep, since seconds() turns simulated seconds into frames with it.
constexpr int kFramesPerSecond = 4;

class RestTime : public ::testing::Test {
 protected:
  // The engine comes first, then the package and its bindings, and StartLearn last, because the
  // first test finds the panel already made when set-up ends.
  void SetUp() override {
    engine::EngineOptions options;
    options.simulatedStep = kStep;
    m_engine = std::make_unique<engine::Engine>(options);
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    screen().setSwitchDelayFrames(0);
    mgr().StartLearn();
  }
  // The time scale is static and TheRestStandsStillAtTimeScaleZero ends with it at 0, so it is put
  // back here. The engine goes before the live count is read, otherwise whatever it still holds
  // would be counted as left over.
  void TearDown() override {
    engine::Time::setTimeScale(1);
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u) << "objects outlived the engine";
  }

  static RestTimeMgr& mgr() { return RestTimeMgr::Instance(); }
  engine::Screen& screen() { return m_engine->screen(); }
  double now() const { return engine::Time::time(); }
  // Counts frames, not scaled time: at time scale 0, seconds(100) still runs 400 frames while the
  // clock stands. The cast drops any part below a quarter second.
  void seconds(double s) { m_engine->runFrames(static_cast<int>(s * kFramesPerSecond)); }
  void frames(int n) { m_engine->runFrames(n); }
  // Returns false when the condition has not come true within maxFrames. The default of 10000
  // frames is 2500 simulated seconds, more than a full 600-second rest.
  bool until(const std::function<bool()>& condition, int maxFrames = 10000) {
    return m_engine->runUntil(condition, maxFrames);
  }

  static ViewCom::UI_XiuXiShiJian* panel() { return mgr().UI_XiuXiShiJian.get(); }
  // The parent is tested as well as disposal, because after a rest the panel lives on undisposed
  // outside the top layer.
  static bool shown() {
    ViewCom::UI_XiuXiShiJian* p = panel();
    return p && !p->isDisposed() && p->parent() == UIManager::Instance().top;
  }
  // Reads through panel() unchecked, so call it only while a panel exists; after a disposal
  // panel() can be null until the next rest.
  static std::string clock() { return panel()->Group->Clock->TimeTxt->text(); }
  static gui::Transition& entry() { return *panel()->Group->JinChangDongHua; }
  static gui::Transition& leave() { return *panel()->Group->TuiChangDongHua; }

  /// Learning up to the second before a rest, then that second: the panel comes up.
  void learnUntilRest() {
    screen().requestOrientation(ScreenOrientation::LandscapeLeft);
    // Skips the long wait: with a total of 1800 the count is set to 1799, so the next counted
    // second starts the rest. Two seconds are allowed because the timer may be anywhere within its
    // current second. A failed ASSERT leaves this helper, not the calling test.
    mgr().CurLearTime = mgr().LearTimeTotal - 1;
    ASSERT_TRUE(until([] { return shown(); }, 2 * kFramesPerSecond));
  }

  core::LogCapture log;

 private:
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(RestTime, NothingAt1799LandscapeSecondsAndThePanelWith600AtThe1800th) {
  screen().requestOrientation(ScreenOrientation::LandscapeLeft);
  ASSERT_NE(panel(), nullptr) << "the panel is made with the manager";
  EXPECT_FALSE(shown());

  // 1799 s are 7196 frames; three more make 7199 and the last one 7200, exactly 1800 s, so the
  // panel is pinned to one frame.
  seconds(1799);
  frames(kFramesPerSecond - 1);          // 1799.75 s
  EXPECT_EQ(mgr().CurLearTime, 1799);
  EXPECT_FALSE(shown());

  frames(1);                             // the 1800th second
  ASSERT_TRUE(shown());
  EXPECT_EQ(clock(), "600");
  EXPECT_EQ(panel()->width(), gui::UIRoot::inst().width()) << "the panel covers the screen";
  EXPECT_EQ(panel()->height(), gui::UIRoot::inst().height());
  EXPECT_TRUE(entry().playing());
  EXPECT_EQ(mgr().CurLearTime, 0) << "the count starts again with the rest";
  EXPECT_TRUE(mgr().LearnTimer->isPaused());
}

TEST_F(RestTime, OnlyLandscapeLeftCountsAndItCountsFromTheRequestNotTheSize) {
  struct Case {
    ScreenOrientation orientation;
    int counted;
  };
  const std::vector<Case> cases{
      {ScreenOrientation::Portrait, 0},             // home and account pages
      {ScreenOrientation::PortraitUpsideDown, 0},
      {ScreenOrientation::LandscapeRight, 0},
      {ScreenOrientation::LandscapeLeft, 10},
  };
  // A screen that never reports the new size: the orientation alone decides.
  screen().setRotates(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    mgr().CurLearTime = 0;
    screen().requestOrientation(c.orientation);
    seconds(10);
    EXPECT_EQ(mgr().CurLearTime, c.counted);
  }
  EXPECT_GT(screen().height(), screen().width()) << "the screen kept its portrait size throughout";
}

TEST_F(RestTime, LearningAddsUpAcrossCardsAndStandsStillAtTimeScaleZero) {
  struct Step {
    const char* what;
    ScreenOrientation orientation;
    double timeScale;
    double seconds;
    int expected;
    bool resting;
  };
  // The steps build on one another: 1000 + 0 + 0 + 799 reach 1799, and the last second makes 1800,
  // where the count reads 0 again because the rest has begun.
  const std::vector<Step> steps{
      {"first card", ScreenOrientation::LandscapeLeft, 1, 1000, 1000, false},
      {"home page between cards", ScreenOrientation::Portrait, 1, 300, 1000, false},
      {"second card, exit popup open", ScreenOrientation::LandscapeLeft, 0, 500, 1000, false},
      {"second card goes on", ScreenOrientation::LandscapeLeft, 1, 799, 1799, false},
      {"the 1800th second", ScreenOrientation::LandscapeLeft, 1, 1, 0, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    screen().requestOrientation(s.orientation);
    engine::Time::setTimeScale(s.timeScale);
    seconds(s.seconds);
    EXPECT_EQ(mgr().CurLearTime, s.expected);
    EXPECT_EQ(shown(), s.resting);
  }
}

TEST_F(RestTime, TheCountdownRunsFromTheEndOfTheEntryDownTo000ThenTheExitAndLearningAgain) {
  learnUntilRest();
  const double shownAt = now();
  ASSERT_TRUE(until([] { return !entry().playing(); }));
  const double entryEnd = now();
  EXPECT_EQ(clock(), "600");

  // Waiting for any change and then asking for 599 also catches a countdown that skips a number.
  ASSERT_TRUE(until([] { return clock() != "600"; }));
  EXPECT_EQ(clock(), "599");
  EXPECT_NEAR(now() - entryEnd, 1.0, kStep) << "the first rest second starts when the entry ends";
  // A countdown begun with the panel would reach 599 after 1.0 s; half a frame of margin puts the
  // limit at 1.125 s.
  EXPECT_GT(now() - shownAt, 1.0 + kStep / 2) << "not when the panel appears";

  seconds(300);
  EXPECT_EQ(clock(), "299");
  EXPECT_EQ(mgr().CurLearTime, 0) << "resting is not learning";
  EXPECT_FALSE(leave().playing());

  // 299 seconds remain, which are 1196 frames; the limit of 1201 leaves five spare, so a countdown
  // that runs slow fails.
  ASSERT_TRUE(until([] { return clock() == "000"; }, 300 * kFramesPerSecond + 1));
  EXPECT_TRUE(leave().playing()) << "the exit starts with the tick that reads 000";
  EXPECT_TRUE(shown());
  // CurRestTime counts up during the rest and is back at 0 by the tick that shows 000.
  EXPECT_EQ(mgr().CurRestTime, 0);

  ASSERT_TRUE(until([] { return !leave().playing(); }));
  EXPECT_FALSE(shown()) << "the panel leaves the top layer at the end of the exit";
  EXPECT_FALSE(panel()->isDisposed()) << "it is kept for the next rest";
  EXPECT_FALSE(mgr().LearnTimer->isPaused());
  EXPECT_EQ(clock(), "000");

  const double exitEnd = now();
  ASSERT_TRUE(until([] { return mgr().CurLearTime == 1; }, 2 * kFramesPerSecond));
  EXPECT_NEAR(now() - exitEnd, 1.0, kStep) << "learning counts again from the end of the exit";
}

TEST_F(RestTime, TheRestStandsStillAtTimeScaleZero) {
  learnUntilRest();
  engine::Time::setTimeScale(0);
  seconds(100);
  EXPECT_TRUE(entry().playing()) << "the entry waits too";
  EXPECT_EQ(clock(), "600");

  engine::Time::setTimeScale(1);
  ASSERT_TRUE(until([] { return clock() == "590"; }));
  engine::Time::setTimeScale(0);
  seconds(100);
  EXPECT_EQ(clock(), "590");
  // The field holds the seconds rested, the text the seconds left: 600 - 10 = 590.
  EXPECT_EQ(mgr().CurRestTime, 10);
}

TEST_F(RestTime, EveryRestReusesThePanelAndStartsAt600) {
  learnUntilRest();
  ViewCom::UI_XiuXiShiJian* first = panel();
  // 700 s cover the 600 of the countdown plus both transitions.
  ASSERT_TRUE(until([] { return !shown(); }, 700 * kFramesPerSecond));

  learnUntilRest();
  EXPECT_EQ(panel(), first);
  EXPECT_EQ(clock(), "600");
  ASSERT_TRUE(until([] { return clock() == "599"; }, 3 * kFramesPerSecond));
}

TEST_F(RestTime, APanelDisposedDuringARestLetsTheRestEndAndTheNextRestMakesANewOne) {
  learnUntilRest();
  seconds(5);
  UIManager::Instance().removeLayer(EUIDepth::top);   // the panel goes with the layer's children
  frames(1);
  EXPECT_EQ(panel(), nullptr);

  // With the panel gone there is no text or layer to watch, so the end of the rest is read from
  // the learning timer running again.
  ASSERT_TRUE(until([] { return !mgr().LearnTimer->isPaused(); }, 700 * kFramesPerSecond))
      << "the rest still ends by its clock";
  learnUntilRest();
  EXPECT_EQ(clock(), "600");
}

}  // namespace
