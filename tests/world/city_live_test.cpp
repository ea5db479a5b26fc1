// The city view's module frame: the command keeps the chosen grade across
// openings, has no courseware, and the window opens on the ui layer with
// nothing of its own inside and closes again.

#include <gtest/gtest.h>

#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "support/EngineTest.h"
#include "world/city/CityLiveCmd.h"
#include "world/city/CityLiveUI.h"
#include "world/city/CityLiveView.h"

namespace {

class CityLiveTest : public EngineTest {
 protected:
  ModulesManager& modules() { return ModulesManager::instence(); }
};

TEST_F(CityLiveTest, TheGradeIsZeroUntilSetAndThereIsNoCourseware) {
  // The command is reached through inst(), and the other test leaves the grade at 2, so this holds
  // only if the grade does not carry over from test to test.
  EXPECT_EQ(CityLiveCmd::inst().GetGradeIndex(), 0);
  CityLiveCmd::inst().SetGrade(3);
  EXPECT_EQ(CityLiveCmd::inst().GetGradeIndex(), 3);
  EXPECT_EQ(CityLiveCmd::inst().getCourseware(), nullptr);
  // Executing without courseware must be harmless, and neither the command nor the frame after it
  // may reset the grade of 3.
  CityLiveCmd::inst().execute();
  frames(1);
  EXPECT_EQ(CityLiveCmd::inst().GetGradeIndex(), 3);
}

TEST_F(CityLiveTest, TheWindowOpensEmptyOnTheUiLayerAndCloses) {
  CityLiveCmd::inst().SetGrade(2);
  modules().open<CityLiveUI>();
  CityLiveUI* window = modules().getModule<CityLiveUI>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isOpen());
  EXPECT_TRUE(window->visible());
  EXPECT_EQ(window->parent(), UIManager::Instance().ui);
  EXPECT_EQ(window->contentPane(), nullptr);
  EXPECT_EQ(window->numChildren(), 0);

  // The command finds the view by type, and the view points back at the window the module manager
  // opened.
  auto* view = CityLiveCmd::inst().getSource<CityLiveView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_view, window);
  EXPECT_EQ(view->unitIndex, 0);
  frames(2);
  EXPECT_EQ(window->numChildren(), 0) << "a redraw adds nothing";

  // Closing with false only hides: the module stays registered, so the next open returns the same
  // pointer.
  modules().close<CityLiveUI>(false);
  EXPECT_FALSE(window->isOpen());
  EXPECT_FALSE(window->visible());
  modules().open<CityLiveUI>();
  EXPECT_EQ(modules().getModule<CityLiveUI>(), window) << "a hidden module opens again in its place";

  // Closing with true removes the module and its view. From here on window may dangle, so the
  // checks only look things up again.
  modules().close<CityLiveUI>(true);
  frames(1);
  EXPECT_EQ(modules().getModule<CityLiveUI>(), nullptr);
  EXPECT_EQ(CityLiveCmd::inst().getSource<CityLiveView>(), nullptr);
  EXPECT_EQ(CityLiveCmd::inst().GetGradeIndex(), 2) << "the grade outlives the window";
}

}  // namespace
