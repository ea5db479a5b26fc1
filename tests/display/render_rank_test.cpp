// The ranking window drawn off screen on the tall stage: the child's card
// with the portrait ring, name and school, the region toggle's two
// captions, four level banners from the lowest at the bottom to the highest
// at the top, each with its level's coloured band and its count, and the
// red "我在这里" badge on the banner of the level the child reached only.
// LOOKS_PICTURES=DIR writes the picture there to be looked at.

#include <gtest/gtest.h>

#include <string>

#include "ViewComPictureTest.h"
#include "framework/ui/UIManager.h"
#include "ui/ViewCom/UI_RankBanner.h"
#include "ui/ViewCom/UI_Ranking.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kBadge{0xE5, 0x39, 0x35, 255};

class RankPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
  }
};

TEST_F(RankPicture, TheLadderWithTheChildsLevelMarked) {
  ViewCom::UI_Ranking* ui = ViewCom::UI_Ranking::CreateInstance();
  ASSERT_NE(ui, nullptr);
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::ui);
  ui->Title->setText("一年级(上)");
  ui->SelfName->setText("小明");
  ui->School->setText("实验小学");
  ViewCom::UI_RankBanner* banners[] = {ui->S0, ui->S1, ui->S2, ui->S3};
  const int counts[] = {120, 95, 60, 30};
  for (int i = 0; i < 4; ++i) {
    banners[i]->Level->setSelectedIndex(i);
    banners[i]->Info->setText("本级 : " + std::to_string(counts[i]) + "人");
  }
  ui->dj->setSelectedIndex(3);
  shoot("rank-1-ladder");

  EXPECT_EQ(at(*ui->bg, 0.9f, 0.1f), kCard) << "the child's card";
  EXPECT_GE(inked(*ui->SelfName, kText), 300) << "the name";
  EXPECT_GE(inked(*ui->Title, kText), 300) << "the grade";
  EXPECT_GE(inked(*ui->SCityOrAll, kCard, 40), 200) << "the toggle's white highlight on the chosen half";
  EXPECT_LT(ui->S3->y(), ui->S0->y()) << "the highest level on top";
  engine::Color32 bands[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ViewCom::UI_RankBanner* b = banners[i];
    EXPECT_GE(inked(*b->Info, kText), 300) << "the count";
    bands[i] = at(*b, 0.02f, 0.5f);
    EXPECT_GT(colorDistance(bands[i], kCard), 60) << "a coloured band";
    gui::UIObject* badge = ui->getChild("herePill" + std::to_string(i));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->visible(), i == 2) << "the badge on the reached level only";
  }
  for (int i = 1; i < 4; ++i) EXPECT_GT(colorDistance(bands[i], bands[i - 1]), 40) << "each level its colour";
  EXPECT_LT(colorDistance(at(*ui->getChild("herePill2"), 0.1f, 0.5f), kBadge), 20);
}

}  // namespace
