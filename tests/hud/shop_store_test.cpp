// The store window: it opens on the ui layer, and its one button closes
// and destroys it.

#include <gtest/gtest.h>

#include "HomeHubFixture.h"
#include "hud/store/StoreUI.h"

namespace {

using namespace home_hub_test;

class ShopStoreTest : public HomeHubFixture {};

TEST_F(ShopStoreTest, TheCloseButtonClosesAndDestroysTheWindow) {
  modules().open<StoreUI>();
  frames(1);
  StoreUI* window = modules().getModule<StoreUI>();
  ASSERT_TRUE(window && window->UI_Store && window->UI_Store->Close);
  EXPECT_EQ(window->parent(), UIManager::Instance().ui);
  window->UI_Store->Close->dispatchClick();
  frames(1);
  EXPECT_FALSE(modules().isOpen<StoreUI>());
  EXPECT_EQ(modules().getModule<StoreUI>(), nullptr);
}

}  // namespace
