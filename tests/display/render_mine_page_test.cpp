// The user page drawn off screen on the tall stage: the main page with the
// child's card and the six entries, the account page with its three rows,
// and the bought-courses panel with its orders and an order's details.
// LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include "ViewComPictureTest.h"
#include "framework/ui/UIManager.h"
#include "ui/ViewCom/UI_Mine.h"
#include "ui/ViewCom/UI_NianJiXiang.h"
#include "ui/ViewCom/UI_YiGouMaimc.h"

namespace {

// Differs strongly from the white kCard, so a row or card that fails to draw cannot pass an exact
// comparison with kCard where the scene shows through.
constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kOrange{0xE8, 0x67, 0x1C, 255};

// Puts a filled-in page on the stage for each test. The texts come from here and not from a
// server, so the tests cover layout and page switching, not loading.
class MinePicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    ui = ViewCom::UI_Mine::CreateInstance();
    // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use ui
    // without checking it again.
    ASSERT_NE(ui, nullptr);
    ui->makeFullScreen();
    UIManager::Instance().add(ui, EUIDepth::ui);
    ui->TouXiang->setSelectedIndex(1);
    // The main page and the account page have separate text objects for the same value, so both
    // are filled here and a test can switch pages without setting them again.
    for (gui::UIText* t : {ui->Nick, ui->ArcNickTxt}) t->setText("小明");
    for (gui::UIText* t : {ui->Shcool, ui->ArcSchool}) t->setText("实验小学");
    for (gui::UIText* t : {ui->Grade, ui->ArcGrade}) t->setText("二年级");
    ui->BindPhoneTxt->setText("138****5678");
    ui->IsBindWX->setText("未绑定");
  }
  // Not deleted by the fixture; the page is handed to UIManager in SetUp.
  ViewCom::UI_Mine* ui = nullptr;
};

TEST_F(MinePicture, TheMainPageWithTheCardAndTheEntries) {
  shoot("mine-1-main");
  // The ink limits here are lower bounds, so small differences in glyph shapes do not fail the
  // test.
  EXPECT_GE(inked(*ui->Nick, kText), 300) << "the nickname";
  EXPECT_GE(inked(*ui->BindPhoneTxt, {0x8A, 0x7B, 0x70, 255}, 40), 100) << "the masked number";
  EXPECT_EQ(at(*ui->Setting, 0.5f, 0.1f), kCard) << "the settings row";
  EXPECT_FALSE(ui->CloseAccount->visible()) << "the account page is hidden";
  EXPECT_FALSE(ui->Shoppinged->visible());
}

TEST_F(MinePicture, TheAccountPageAndTheNameEditor) {
  // Pages are switched through the controller c1. After each switch shoot runs again before
  // colours are checked, so that the checks meet the new state.
  ui->c1->setSelectedIndex(1);
  shoot("mine-2-account");
  EXPECT_TRUE(ui->ArcNickTxt->visible());
  EXPECT_FALSE(ui->Nick->visible());
  EXPECT_GE(inked(*ui->ArcSchool, kText), 300);
  ui->c1->setSelectedPage("个人信息—姓名");
  ui->NickTxt->setText("小明");
  shoot("mine-3-name");
  EXPECT_TRUE(ui->DoneName->visible());
  EXPECT_LT(colorDistance(at(*ui->DoneName, 0.1f, 0.5f), kOrange), 30) << "the orange confirm button";
  ui->c1->setSelectedPage("个人信息—年级");
  gui::UIList* grades = ui->GradeGroup->Grades;
  const char* names[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
  // The lambda holds names by reference, so that array has to outlive the setNumItems and shoot
  // calls below. For i = 1 it writes names[1], "二年级", and shows "pick"; the other rows hide it.
  grades->itemRenderer = [&names](int i, gui::UIObject& item) {
    if (auto* row = dynamic_cast<ViewCom::UI_NianJiXiang*>(&item)) row->title->setText(names[i]);
    if (auto* row = dynamic_cast<gui::UIComponent*>(&item))
      if (gui::UIObject* pick = row->getChild("pick")) pick->setVisible(i == 1);
  };
  // Has to match the six entries of names, as the renderer indexes the array without a bounds
  // check.
  grades->setNumItems(6);
  shoot("mine-4-grade");
  EXPECT_TRUE(ui->GradeGroup->visible());
  auto* second = dynamic_cast<ViewCom::UI_NianJiXiang*>(grades->getChildAt(1));
  ASSERT_NE(second, nullptr);
  EXPECT_GE(inked(*second->title, kText), 200) << "the grade names";
  EXPECT_LT(colorDistance(at(*second, 0.05f, 0.5f), {0xFF, 0xE9, 0xA8, 255}), 20) << "the chosen grade's highlight";
}

TEST_F(MinePicture, TheBoughtCoursesWithOrdersAndTheDetails) {
  // Three selections nest here: c1 brings up the panel, GouMaiZhuangTai switches between orders
  // and the empty state, and XiangQingDanChuang opens or closes the details.
  ui->c1->setSelectedPage("已购课程");
  ViewCom::UI_YiGouKeCheng* panel = ui->Shoppinged;
  panel->GouMaiZhuangTai->setSelectedPage("已有购买课程");
  panel->BuyCourses->itemRenderer = [](int i, gui::UIObject& item) {
    auto* row = dynamic_cast<ViewCom::UI_YiGouMaimc*>(&item);
    // An item of another type is left unfilled without a message; the ASSERT_NE on the first child
    // below reports it.
    if (!row) return;
    row->Grade->setText(i == 0 ? "一年级(上)" : "二年级(下)");
    row->Subject->setText(i == 0 ? "全部" : "3单元");
    row->Detail->setText("英语同步课");
    row->Price->setText("99.00");
    row->Cash->setText("69.00");
    row->Time->setText("2024/3/5 14:07:00");
  };
  panel->BuyCourses->setNumItems(2);
  shoot("mine-5-bought");
  auto* first = dynamic_cast<ViewCom::UI_YiGouMaimc*>(panel->BuyCourses->getChildAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_GE(inked(*first->Grade, kText), 300);
  EXPECT_GE(inked(*first->Cash, kOrange, 40), 100) << "the price paid in orange";

  // Filled directly, not by clicking an order, so no click handling is covered. The sums are
  // consistent by hand: 99.00 less 30.00 is 69.00.
  auto* d = panel->CourseDetailInfo;
  d->Grade->setText("一年级(上)");
  d->Subject->setText("0");
  d->Price->setText("99.00");
  d->Cash->setText("69.00");
  d->Sale->setText("30.00");
  d->CourseDetail->setText("英语同步课");
  d->Num->setText("DEV20240305140700");
  d->Time->setText("2024/3/5 14:07:00");
  panel->XiangQingDanChuang->setSelectedPage("打开");
  shoot("mine-6-detail");
  EXPECT_TRUE(d->visible());
  EXPECT_GE(inked(*d->Num, kText), 200);
  EXPECT_EQ(at(*d, 0.5f, 0.95f), kCard) << "the detail card";

  // The list still holds its two items, so its being hidden below comes from the selected page and
  // not from an empty list. The details are closed as well, to keep them out of this picture.
  panel->GouMaiZhuangTai->setSelectedPage("没有购买课程");
  panel->XiangQingDanChuang->setSelectedPage("关闭");
  shoot("mine-7-empty");
  EXPECT_FALSE(panel->BuyCourses->visible());
}

TEST_F(MinePicture, ThePhonePanel) {
  // Selected by position, so inserting a page before index 6 would make this test show a different
  // one.
  ui->c1->setSelectedIndex(6);
  ui->BindPhoneGroup->PhoneNumTxt->setText("138****5678");
  shoot("mine-8-phone");
  EXPECT_GE(inked(*ui->BindPhoneGroup->PhoneNumTxt, kText), 300);
}

}  // namespace
