// The portrait chooser drawn off screen on the tall stage: the white stage
// card with the figure's graph, the sideways strip of figure cards at the
// bottom (one row, going round past the last), and the back button. The
// figure pictures come from the content store, so the strip shows the
// package's person icon in their place; the 3D figure itself is not drawn
// in pictures (the graph hosts a scene object the off-screen canvas does
// not render). LOOKS_PICTURES=DIR writes the picture there to be looked at.

#include <gtest/gtest.h>

#include "ViewComPictureTest.h"
#include "framework/ui/UIManager.h"
#include "ui/ViewCom/UI_Image.h"
#include "ui/ViewCom/UI_RigisterRoleItem.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kFrameLine{0xE3, 0xCB, 0xB0, 255};

class PortraitChooserPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
  }
};

TEST_F(PortraitChooserPicture, TheStripOfFiguresAndTheBackButton) {
  ViewCom::UI_Image* ui = ViewCom::UI_Image::CreateInstance();
  ASSERT_NE(ui, nullptr);
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::ui);
  ASSERT_NE(ui->Roles, nullptr);
  ui->Roles->setVirtualAndLoop();
  ui->Roles->itemRenderer = [](int, gui::UIObject& item) {
    if (auto* row = dynamic_cast<ViewCom::UI_RigisterRoleItem*>(&item)) row->Loader->setUrl("ui://xgmqmycdpic7");
  };
  ui->Roles->setNumItems(10);
  const float item = ui->Roles->getChildAt(0)->width();
  ui->Roles->setScrollPosition({8.5f * item, 0});   // b9 cut, b10, then b1 again
  shoot("portrait-chooser-1-strip");

  EXPECT_EQ(ui->Roles->layout(), gui::ListLayout::SingleRow);
  EXPECT_GE(ui->Roles->numChildren(), 5);
  for (int i = 1; i + 1 < ui->Roles->numChildren(); ++i) {
    SCOPED_TRACE(i);
    gui::UIObject& row = *ui->Roles->getChildAt(i);
    EXPECT_EQ(row.y(), 0) << "one row";
    EXPECT_GE(inked(row, kFrameLine, 30), 100) << "the card's frame";
    EXPECT_GE(inked(row, kCard, 10), 2000) << "the card";
  }
  EXPECT_EQ(ui->Roles->childIndexToItemIndex(2), 0) << "past the last comes the first";
  EXPECT_EQ(at(*ui->getChild("stage"), 0.5f, 0.1f), kCard) << "the stage card";
  EXPECT_GE(inked(*ui->Back, kCard, 10), 1000) << "the back button's white disc";
}

}  // namespace
