// The empty account and password-reset modules: they open on the "ui"
// layer with nothing in them, and their back actions close them for good
// (the password reset also leaves the UI manager when closed).

#include <gtest/gtest.h>

#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "server/account/AccountCmd.h"
#include "server/account/AccountUI.h"
#include "server/account/AccountView.h"
#include "server/account/ForgetPasswordCmd.h"
#include "server/account/ForgetPasswordUI.h"
#include "server/account/ForgetPasswordView.h"
#include "support/EngineTest.h"

namespace {

using AccountPlaceholdersTest = EngineTest;

TEST_F(AccountPlaceholdersTest, AccountOpensEmptyOnTheUiLayerAndItsBackClosesIt) {
  ModulesManager& modules = ModulesManager::instence();
  modules.open<AccountUI>();
  auto* window = modules.getModule<AccountUI>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parent(), UIManager::Instance().ui);
  EXPECT_EQ(window->contentPane(), nullptr);
  AccountCmd::inst().execute();
  frames(1);

  dynamic_cast<AccountView*>(window->m_Iview.get())->onBackClick();
  frames(1);
  EXPECT_FALSE(modules.isOpen<AccountUI>());
  EXPECT_EQ(modules.getModule<AccountUI>(), nullptr);
}

TEST_F(AccountPlaceholdersTest, PasswordResetLeavesTheUiManagerWhenClosed) {
  ModulesManager& modules = ModulesManager::instence();
  modules.open<ForgetPasswordUI>();
  auto* window = modules.getModule<ForgetPasswordUI>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parent(), UIManager::Instance().ui);
  ForgetPasswordCmd::inst().execute();
  window->close();
  EXPECT_EQ(window->parent(), nullptr);

  modules.open<ForgetPasswordUI>();
  dynamic_cast<ForgetPasswordView*>(modules.getModule<ForgetPasswordUI>()->m_Iview.get())->onBackClick();
  frames(1);
  EXPECT_EQ(modules.getModule<ForgetPasswordUI>(), nullptr);
}

}  // namespace
