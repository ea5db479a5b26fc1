// The settings page drawn off screen on the tall stage: the main list with
// its entries, the cache size and the version with the "有新版本" badge;
// the cache panel with the size over the dimmed list; the log-out
// confirmation; and the cancellation panel that sends the parent to
// customer service. LOOKS_PICTURES=DIR writes the pictures there.

#include <gtest/gtest.h>

#include <string>

#include "ViewComPictureTest.h"
#include "framework/ui/UIManager.h"
#include "ui/ViewCom/UI_Setting.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kOrange{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kBadge{0xE5, 0x39, 0x35, 255};

class SettingsPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    ui = ViewCom::UI_Setting::CreateInstance();
    ASSERT_NE(ui, nullptr);
    ui->makeFullScreen();
    UIManager::Instance().add(ui, EUIDepth::ui);
    ui->VersionNum->setText("V 1.0.0");
    ui->CaCheSizeTxt->setText("12 Mb");
    ui->DiskSize->setText("12");
  }
  ViewCom::UI_Setting* ui = nullptr;
};

TEST_F(SettingsPicture, TheMainListWithTheSizeAndTheNewVersionBadge) {
  ui->BanBen->setSelectedIndex(1);
  shoot("settings-1-list");
  EXPECT_GE(inked(*ui->CaCheSizeTxt, {0x8A, 0x7B, 0x70, 255}), 200) << "the cache size";
  EXPECT_GE(inked(*ui->VersionNum, {0x8A, 0x7B, 0x70, 255}), 200) << "the version";
  EXPECT_EQ(at(*ui->Safty, 0.5f, 0.1f), kCard) << "a white row";
  EXPECT_LT(colorDistance(at(*ui->getChild("newPill"), 0.05f, 0.5f), kBadge), 20) << "the badge";
  EXPECT_TRUE(ui->Back->visible());
  EXPECT_FALSE(ui->ExitDone->visible());
}

TEST_F(SettingsPicture, TheCachePanelOverTheDimmedList) {
  ui->c1->setSelectedPage("清除缓存");
  shoot("settings-2-cache");
  EXPECT_GE(inked(*ui->DiskSize, kOrange), 300) << "the size in large type";
  EXPECT_LT(colorDistance(at(*ui->ClearDisk, 0.5f, 0.1f), kOrange), 20) << "the clear button";
  EXPECT_GT(colorDistance(at(*ui->LoginOut, 0.5f, 0.1f), kCard), 60) << "the list under the dim";
}

TEST_F(SettingsPicture, TheLogOutConfirmation) {
  ui->c1->setSelectedPage("退出登录");
  shoot("settings-3-logout");
  EXPECT_TRUE(ui->ExitDone->visible());
  EXPECT_TRUE(ui->CloseTips->visible());
  EXPECT_GE(inked(*ui->getChild("exitAsk"), kText), 300) << "the question";
  EXPECT_LT(colorDistance(at(*ui->ExitDone, 0.5f, 0.1f), kOrange), 20);
}

TEST_F(SettingsPicture, TheCancellationPanelSendsTheParentToCustomerService) {
  ui->c1->setSelectedPage("注销账号");
  shoot("settings-4-cancellation");
  EXPECT_GE(inked(*ui->getChild("cancelBody"), kText), 600) << "the explanation";
  EXPECT_TRUE(ui->ContinueCancelBtn->visible());
  EXPECT_FALSE(ui->CancelDone->visible());
  ui->c1->setSelectedPage("注销确认");
  shoot("settings-5-cancel-confirm");
  EXPECT_TRUE(ui->CancelDone->visible());
  EXPECT_GE(inked(*ui->getChild("cancelAsk"), kText), 300);
}

}  // namespace
