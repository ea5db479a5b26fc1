// The empty task module: its window opens on the "ui" layer with nothing in
// it; the view's handlers close it for good (both close handlers) or open
// the account and the settings windows on top of it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/setting/SettingUI.h"
#include "hud/task/TaskCmd.h"
#include "hud/task/TaskModel.h"
#include "hud/task/TaskUI.h"
#include "hud/task/TaskView.h"
#include "server/account/AccountUI.h"
#include "support/EngineTest.h"

namespace {

using TaskModule = EngineTest;

// Opens the window, looks it up again and casts the base view it holds down to TaskView. The
// result is null when no window is registered or its view is of another type, so each test asserts
// it first. The pointer is borrowed from the window and must not be used once that window has
// closed.
TaskView* openTaskView() {
  ModulesManager::instence().open<TaskUI>();
  auto* window = ModulesManager::instence().getModule<TaskUI>();
  return window ? dynamic_cast<TaskView*>(window->m_Iview.get()) : nullptr;
}

TEST_F(TaskModule, ItOpensEmptyOnTheUiLayer) {
  TaskView* view = openTaskView();
  ASSERT_NE(view, nullptr);
  auto* window = ModulesManager::instence().getModule<TaskUI>();
  EXPECT_EQ(window->parent(), UIManager::Instance().ui);
  EXPECT_EQ(window->contentPane(), nullptr);
  EXPECT_EQ(view->m_view, window);
  EXPECT_EQ(TaskCmd::inst().model(), view->model()) << "one model for the group";
  TaskCmd::inst().execute();
  // Running the command and a frame on an open window must neither close nor replace it.
  frames(1);
  EXPECT_TRUE(ModulesManager::instence().isOpen<TaskUI>());
}

TEST_F(TaskModule, BothCloseHandlersCloseTheWindowForGood) {
  const std::vector<std::pair<const char*, std::function<void(TaskView&)>>> handlers{
      {"close", [](TaskView& v) { v.onCloseClick(); }},
      {"back", [](TaskView& v) { v.onBackClick(); }},
  };
  for (const auto& [what, click] : handlers) {
    SCOPED_TRACE(what);
    // Each pass opens the window afresh, so the second also shows that it can be opened again
    // after a close.
    TaskView* view = openTaskView();
    ASSERT_NE(view, nullptr);
    click(*view);
    frames(1);
    EXPECT_FALSE(ModulesManager::instence().isOpen<TaskUI>());
    // Not being open is not enough: the module itself must be gone, so the lookup has to give
    // null. From here on view must not be touched.
    EXPECT_EQ(ModulesManager::instence().getModule<TaskUI>(), nullptr);
  }
}

TEST_F(TaskModule, TheAccountAndSettingsHandlersOpenTheirWindowsOverIt) {
  TaskView* view = openTaskView();
  ASSERT_NE(view, nullptr);
  view->onAccountClick();
  EXPECT_TRUE(ModulesManager::instence().isOpen<AccountUI>());
  view->onSettingClick();
  EXPECT_TRUE(ModulesManager::instence().isOpen<SettingUI>());
  auto* settings = ModulesManager::instence().getModule<SettingUI>();
  EXPECT_EQ(settings->parent(), UIManager::Instance().ui);
  EXPECT_TRUE(ModulesManager::instence().isOpen<TaskUI>()) << "the task window stays under them";
}

}  // namespace
