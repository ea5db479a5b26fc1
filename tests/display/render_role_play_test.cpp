// The role-play window drawn off screen under the HUD, over a stand-in for
// the lesson's 3D scene: the start pill, the countdown, a line with the
// microphone and the lesson's video on the screen, and the role list with
// its round banner as a caller fills them. The titles lie below the HUD's
// strip, the microphone near the bottom, the scene shows around them, and
// each page shows only what it names. LOOKS_PICTURES=DIR writes the
// pictures there to be looked at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "exercises/RolePlayCmd.h"
#include "exercises/RolePlayUI.h"
#include "exercises/RolePlayView.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/GameType.h"
#include "platform/engine/Texture.h"
#include "ui/ViewCom/UI_jsbytx.h"
#include "world/video/VideoMgr.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kVideo{40, 110, 200, 255};

class RolePlayPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    card = std::make_shared<MapNode>();
    card->type = MapNodeType::RolePlay;
    card->id = 9;
    course = ShareRecord(CoursewareData{"Meet a Friend", "认识新朋友", "courseware/c10102.txt"});
    TopCmd::inst().SetSentence({}, card);
    RolePlayCmd::inst().SetEnLevelVoCmd(card, course);
    ModulesManager::instence().open<RolePlayUI>();
    ModulesManager::instence().open<TopUI>();
    ui = ModulesManager::instence().getModule<RolePlayUI>()->UI_RolePlay;
    ASSERT_NE(ui, nullptr);
    line = std::make_unique<DialogueLineBehavior>(10, 30, std::string("none"), "Nice to meet you.", "很高兴认识你。");
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    frames(1);
    line.reset();
    ViewComPictureTest::TearDown();
  }

  std::shared_ptr<MapNode> card;
  std::shared_ptr<CoursewareData> course;
  std::unique_ptr<DialogueLineBehavior> line;
  ViewCom::UI_RolePlay* ui = nullptr;
};

TEST_F(RolePlayPicture, TheStartTheCountdownALineWithTheVideoThenTheRoleListWithItsBanner) {
  EventMgr::Instance().TriggerEvent(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  frames(3);
  ASSERT_EQ(ui->Page->selectedIndex(), 1);
  shoot("role-play-1-start");
  EXPECT_FALSE(ui->MicroPhoneBtn->visible()) << "no microphone before the first line";
  EXPECT_FALSE(ui->CountDown->visible());

  ASSERT_TRUE(eng().runUntil([&] { return ui->Page->selectedIndex() == 2; }, 30 * 2));
  shoot("role-play-2-countdown");
  EXPECT_GE(inked(*ui->CountDown, kPrimary), 500) << "the countdown in the middle";
  EXPECT_EQ(px(540, 1700), kScene);

  ASSERT_TRUE(eng().runUntil([&] { return ui->Page->selectedIndex() == 3; }, 30 * 5));
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, {GameType::CoursewareRolePlay, line.get()});
  auto picture = engine::Texture::create(16, 9);
  for (std::size_t i = 0; i < picture->pixels.size(); i += 4) {
    picture->pixels[i] = kVideo.r;
    picture->pixels[i + 1] = kVideo.g;
    picture->pixels[i + 2] = kVideo.b;
    picture->pixels[i + 3] = 0xFF;
  }
  VideoMgr::Instance().onRendererPerpare.invoke(picture);
  shoot("role-play-3-line");
  const glm::vec2 top = ui->EN->localToGlobal({0, 0});
  EXPECT_GE(top.y, 350) << "below the HUD's strip and bars";
  EXPECT_GE(inked(*ui->EN, kText), 300) << "the English title";
  EXPECT_GE(inked(*ui->MicroPhoneBtn, kPrimary), 10000) << "the orange microphone";
  EXPECT_LT(colorDistance(at(*ui->Screen, 0.5f, 0.5f), kVideo), 30) << "the video on the screen";
  EXPECT_EQ(px(540, 1400), kScene) << "the scene below the screen";

  // Roles as a caller would choose them: three rows on the left, the second one played, its banner on top.
  RolePlayCmd::inst().RefreshHead({"ann", "bob", "cat"}, {});
  RolePlayView* view = RolePlayCmd::inst().getSource<RolePlayView>();
  ASSERT_NE(view, nullptr);
  view->ScoreCount[0].AddScore(86);
  view->ScoreCount[0].Wrong = 1;
  RolePlayCmd::inst().SetTarget(1);
  shoot("role-play-4-roles");
  ASSERT_EQ(ui->Roles->numChildren(), 3);
  EXPECT_TRUE(ui->Round->visible());
  EXPECT_GE(inked(*ui->Round, kPrimary), 5000) << "the orange banner";
  auto* first = dynamic_cast<ViewCom::UI_jsbytx*>(ui->Roles->getChildAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ScoreTxt->visible()) << "a scored role shows its score";
  EXPECT_GE(inked(*first->ScoreTxt, kPrimary), 100);
  EXPECT_EQ(at(*ui->Roles->getChildAt(2), 0.5f, 0.75f), kCard) << "each row on its card";
  EXPECT_NE(at(*ui->Roles->getChildAt(1), 0.5f, 0.75f), kCard) << "the role played stands out";
  EXPECT_LE(ui->Roles->localToGlobal({ui->Roles->width(), 0}).x, ui->Screen->localToGlobal({0, 0}).x)
      << "the list beside the screen";
}

}  // namespace
