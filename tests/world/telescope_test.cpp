// The telescope overlay: t0 (2 s, label "stop" at 1 s) holds at the label
// until Stop and then plays on; a Stop before the label lets it play
// through; at its end the overlay leaves the top layer. The cases run one
// after another on the one manager, so each later case also shows the
// overlay coming back after it left.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/ui/UIManager.h"
#include "platform/engine/Time.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_Telescope.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/mascot/TelescopeMgr.h"

namespace {

constexpr double kFrame = 1.0 / 30;

class TelescopeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    ASSERT_NE(TelescopeMgr::Instance().UI_Telescope.get(), nullptr);
  }
  ViewCom::UI_Telescope& overlay() { return *TelescopeMgr::Instance().UI_Telescope.get(); }
  bool shown() { return overlay().parent() == UIManager::Instance().top; }
};

TEST_F(TelescopeTest, HoldsAtStopUntilToldAndLeavesTheTopLayerAtItsEnd) {
  struct Case {
    const char* what;
    double stopAt;   // seconds after Start
    bool holds;      // seen paused at the label
    double leavesAt;
  };
  const Case cases[] = {
      {"stopped while holding", 5.0, true, 6.0},
      {"stopped before the label", 0.5, false, 2.0},
      {"stopped once more while holding", 3.0, true, 4.0},
  };
  TelescopeMgr& mgr = TelescopeMgr::Instance();
  ASSERT_FLOAT_EQ(overlay().t0->labelTime(TelescopeMgr::HoldLabel), 1.0f);
  ASSERT_FLOAT_EQ(overlay().t0->duration(), 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(shown());
    mgr.Start();
    const double start = engine::Time::time();
    EXPECT_TRUE(shown());
    EXPECT_EQ(overlay().width(), gui::UIRoot::inst().width());
    EXPECT_EQ(overlay().height(), gui::UIRoot::inst().height());
    EXPECT_TRUE(mgr.IsPuase);

    bool sawHeld = false;
    double leftAt = -1;
    bool stopped = false;
    while (engine::Time::time() - start < 8) {
      frames(1);
      const double t = engine::Time::time() - start;
      if (overlay().t0->paused()) {
        sawHeld = true;
        EXPECT_FLOAT_EQ(overlay().t0->elapsed(), 1.0f) << "held exactly at the label";
      }
      if (!stopped && t >= c.stopAt - 1e-9) {
        mgr.Stop();
        stopped = true;
        EXPECT_FALSE(mgr.IsPuase);
        EXPECT_FALSE(overlay().t0->paused());
      }
      if (leftAt < 0 && !shown()) leftAt = t;
    }
    EXPECT_EQ(sawHeld, c.holds);
    EXPECT_NEAR(leftAt, c.leavesAt, kFrame + 1e-6);
    EXPECT_FALSE(overlay().t0->playing());
    EXPECT_FALSE(overlay().isDisposed()) << "kept for the next Start";
  }
}

}  // namespace
