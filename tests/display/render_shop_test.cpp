// The course shop drawn off screen: the product list with a whole term
// chosen and the unit choice open (the offered unit touchable, the others
// greyed), the slide check over it, and the payment page with its amount,
// the two ways to pay and the pay button.
// LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include "ViewComPictureTest.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "hud/shop/ShoppingCourseView.h"
#include "hud/store/StoreUI.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"
#include "ui/ViewCom/UI_XuanZeKeJianItem.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};

Vesk::API::SKUVo sku(int grade, int unit, const char* remark, int source, int activity) {
  Vesk::API::SKUVo s;
  s.grade = grade;
  s.unit = unit;
  s.remark = remark;
  s.source_price = source;
  s.activity_price = activity;
  s.is_enable = true;
  return s;
}

class ShopPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    ModulesManager::instence().open<ShoppingCourseUI>();
    ui = ModulesManager::instence().getModule<ShoppingCourseUI>()->UI_ShoppingCourse;
    ASSERT_NE(ui, nullptr);
    view = dynamic_cast<ShoppingCourseView*>(ModulesManager::instence().getModule<ShoppingCourseUI>()->m_Iview.get());
    // The products as a reply leaves them (the view asks a server this test does not run).
    ShoppingCourseModel* m = view->model();
    m->GradeSKUVos = {sku(10, 0, "一年级上册", 19900, 9900), sku(11, 0, "一年级下册", 19900, 9900),
                      sku(20, 0, "二年级上册", 29900, 12900)};
    m->UnitySKUVos = {sku(20, 1, "二上第一单元", 3300, 1800), sku(20, 2, "二上第二单元", 3300, 1800),
                      sku(20, 3, "二上第三单元", 3300, 1800), sku(20, 4, "二上第四单元", 3300, 1800)};
    view->refresh();
    frames(2);
    auto* row = dynamic_cast<ViewCom::UI_XuanZeKeJianItem*>(ui->BuyCourses->getChildAt(ui->BuyCourses->itemIndexToChildIndex(2)));
    ASSERT_NE(row, nullptr);
    row->dispatchClick();
    frames(1);
  }
  ViewCom::UI_ShoppingCourse* ui = nullptr;
  ShoppingCourseView* view = nullptr;
};

TEST_F(ShopPicture, TheProductListWithTheUnitChoiceOpen) {
  ui->YanZheng->setSelectedPage("关闭");
  ui->XuanZeDanYuan->setSelectedPage("打开");
  shoot("shop_list");
  EXPECT_EQ(at(*ui->BuyCourses, 0.5f, 0.02f), kCard) << "the first product's card";
  EXPECT_GE(inked(*ui->Grade, kText), 300) << "the chosen product's name";
  EXPECT_GE(inked(*ui->Cash1, kPrimary), 200) << "the amount";
  EXPECT_LT(colorDistance(at(*ui->Buy, 0.1f, 0.5f), kPrimary), 20) << "the buy button";
  EXPECT_TRUE(ui->Unity1->touchable());
  EXPECT_TRUE(ui->Unity2->grayed());
}

TEST_F(ShopPicture, TheSlideCheck) {
  shoot("shop_verify");
  EXPECT_LT(px(20, 20).g, 200) << "the screen dimmed";
  EXPECT_GE(inked(*ui->VerifyBtn, kPrimary), 200) << "the knob";
}

TEST_F(ShopPicture, ThePaymentPage) {
  ui->YanZheng->setSelectedPage("关闭");
  ui->Page->setSelectedPage("支付");
  shoot("shop_pay");
  EXPECT_GE(inked(*ui->CashFinaly, kPrimary), 1000) << "the amount to pay";
  EXPECT_EQ(at(*ui->getChild("payCard"), 0.03f, 0.5f), kCard);
  EXPECT_GE(inked(*ui->WXBtn, kText), 200);
  EXPECT_LT(colorDistance(at(*ui->PayBtn, 0.1f, 0.5f), kPrimary), 20) << "the pay button's pill";
}

TEST_F(ShopPicture, TheStoreWindow) {
  ModulesManager::instence().open<StoreUI>();
  shoot("store");
  auto* store = ModulesManager::instence().getModule<StoreUI>()->UI_Store;
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(at(*store->getChild("card"), 0.03f, 0.5f), kCard);
  EXPECT_GE(inked(*store->Close, kPrimary), 300) << "the close icon";
}

}  // namespace
