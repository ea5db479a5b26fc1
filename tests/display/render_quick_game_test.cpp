// The magic-card HUD drawn off screen on the landscape stage over a stand-in
// for the 3D stage: in word mode with a monster's head tip, in phrase mode
// with the microphone, and on its replay page with stored attempts. The
// buttons keep to the corners, the stage shows around them, and each page
// shows only what it names. LOOKS_PICTURES=DIR writes the pictures there to
// be looked at.

#include <gtest/gtest.h>

#include <string>

#include "ViewComPictureTest.h"
#include "exercises/QuickGameCmd.h"
#include "exercises/QuickGameUI.h"
#include "exercises/QuickGameView.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "platform/gui/UIList.h"

namespace {

constexpr engine::Color32 kStage{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kSecond{0x3D, 0x8B, 0xD9, 255};

class QuickGamePicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    root().setContentScaleFactor(1920, 1080);
    openCanvas(1920, 1080);
    rect(0, 0, 1920, 1080, kStage);
    UIManager::Instance();
    ModulesManager::instence().open<QuickGameUI>();
    ui = ModulesManager::instence().getModule<QuickGameUI>()->UI_QuickGame;
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    frames(1);
    ViewComPictureTest::TearDown();
  }

  QuickGameView* view() { return QuickGameCmd::inst().getSource<QuickGameView>(); }

  /// The corner buttons at their corners, inside the stage; the stage in the middle below the tip.
  void expectCorners() {
    const glm::vec2 back = ui->Close->localToGlobal({0, 0});
    EXPECT_LT(back.x, 200);
    EXPECT_LT(back.y, 200);
    const glm::vec2 scan = ui->ScanBtn->localToGlobal({ui->ScanBtn->width(), 0});
    EXPECT_GT(scan.x, 1700);
    EXPECT_LE(scan.x, 1920);
    const glm::vec2 change = ui->ChangeBtn->localToGlobal({0, ui->ChangeBtn->height()});
    EXPECT_GT(change.y, 950);
    EXPECT_LE(change.y, 1080);
    EXPECT_GE(inked(*ui->ScanBtn, kPrimary), 1000) << "the scan icon";
    EXPECT_GE(inked(*ui->PlaybackBtn, kPrimary), 1000) << "the replay icon";
  }

  ViewCom::UI_QuickGame* ui = nullptr;
};

TEST_F(QuickGamePicture, WordModeWithATipThenPhraseModeWithTheMicrophoneThenTheReplayPage) {
  // Word mode: a monster selected, its word over it.
  view()->SetCardTips("elephant", "大象", {700, 300}, true);
  shoot("quick-game-1-word");
  expectCorners();
  EXPECT_GE(inked(*ui->BigTitleEN, kText), 800) << "the word";
  EXPECT_GE(inked(*ui->BigTitleCN, kText), 200) << "its meaning";
  EXPECT_GE(inked(*ui->ChangeBtn, kPrimary), 5000) << "the switch on 单词";
  EXPECT_FALSE(ui->MicroPhoneBtn->visible()) << "no microphone in word mode";
  EXPECT_EQ(px(960, 600), kStage) << "the stage shows";

  // Phrase mode: the switch turned, the microphone offered, the translation tip.
  ui->ChangeBtn->c1->setSelectedIndex(1);
  ui->LuYin->setSelectedIndex(1);
  view()->SetCardTips("I like it.", "我喜欢它。", {960, 300}, false);
  shoot("quick-game-2-phrase");
  expectCorners();
  EXPECT_GE(inked(*ui->ChangeBtn, kSecond), 5000) << "the switch on 短句";
  EXPECT_GE(inked(*ui->MicroPhoneBtn, kPrimary), 10000) << "the microphone";
  EXPECT_GE(inked(*ui->TransBigTitleCN, kSecond), 200) << "the translation";
  EXPECT_FALSE(ui->BigTitleCN->visible());

  // The replay page of the word attempts.
  for (int i = 0; i < 3; ++i) QuickGameCmd::inst().model()->AddIseWordData(true, 95 - i * 20.5f, "", "", "");
  view()->SetCardTips("", "", {0, 0}, true);
  ui->c1->setSelectedPage("单词");
  shoot("quick-game-3-replay");
  ASSERT_EQ(ui->WordGroup->Words->numChildren(), 3);
  gui::UIObject* row = ui->WordGroup->Words->getChildAt(0);
  EXPECT_GE(inked(*row, kText), 300) << "No.0";
  EXPECT_GE(inked(*row, kPrimary), 1500) << "its score and replay button";
  EXPECT_EQ(at(*ui->WordGroup, 0.5f, 0.95f), kCard) << "on the white card";
  EXPECT_NE(px(100, 540), kStage) << "the stage dimmed behind the page";
  EXPECT_TRUE(ui->CloseBtn->visible());
}

}  // namespace
