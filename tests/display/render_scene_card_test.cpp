// The scene card window drawn off screen under the HUD, over a stand-in
// for the lesson's 3D scene: during the countdown, then on a follow-read
// line with the microphone, the lesson's text box and its video on the
// screen, then while the line is evaluated after a wrong one. The titles
// lie below the HUD's strip, the subtitle strip and the microphone near the
// bottom, the scene shows around them, and each page shows only what it
// names. LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "exercises/SceneCardCmd.h"
#include "exercises/SceneCardUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/GameType.h"
#include "platform/engine/Texture.h"
#include "world/video/VideoMgr.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kWrong{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kVideo{40, 110, 200, 255};

class SceneCardPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    card = std::make_shared<MapNode>();
    card->type = MapNodeType::Scene;
    card->id = 9;
    course = ShareRecord(CoursewareData{"At the park", "在公园", "courseware/c10101.txt"});
    TopCmd::inst().SetSentence({}, card);
    SceneCardCmd::inst().SetEnLevelVoCmd(card, course);
    ModulesManager::instence().open<SceneCardUI>();
    ModulesManager::instence().open<TopUI>();
    ui = ModulesManager::instence().getModule<SceneCardUI>()->UI_SceneCard;
    ASSERT_NE(ui, nullptr);
    line = std::make_unique<DialogueLineBehavior>(10, 30, std::string("none"), "I like to play in the park.",
                                                  "我喜欢在公园里玩。");
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    frames(1);
    line.reset();
    ViewComPictureTest::TearDown();
  }

  /// The titles lie on their card below the HUD's strip; the scene shows beside the middle and at the sides.
  void expectTitlesAndScene() {
    const glm::vec2 top = ui->EN->localToGlobal({0, 0});
    EXPECT_GE(top.y, 350) << "below the HUD's strip and bars";
    EXPECT_GE(inked(*ui->EN, kText), 300) << "the English title";
    EXPECT_GE(inked(*ui->CN, kQuiet), 150) << "the Chinese title";
    EXPECT_EQ(px(20, 1200), kScene) << "the scene at the side";
  }

  std::shared_ptr<MapNode> card;
  std::shared_ptr<CoursewareData> course;
  std::unique_ptr<DialogueLineBehavior> line;
  ViewCom::UI_SceneCard* ui = nullptr;
};

TEST_F(SceneCardPicture, TheCountdownThenALineWithTheMicrophoneTheTextBoxAndTheVideoThenAWrongOne) {
  // The countdown after the start animation.
  EventMgr::Instance().TriggerEvent(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  frames(20);   // past the start animation
  ASSERT_EQ(ui->c1->selectedIndex(), 1);
  shoot("scene-card-1-countdown");
  expectTitlesAndScene();
  EXPECT_GE(inked(*ui->CountDown, kPrimary), 500) << "the countdown in the middle";
  EXPECT_FALSE(ui->MicroPhoneBtn->visible()) << "no microphone before the first line";
  EXPECT_EQ(px(540, 1700), kScene);

  // A follow-read line: the page's tag, the subtitle, the microphone; the lesson's text and video.
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, {GameType::CoursewareFollowRead, line.get()});
  SceneCardCmd::inst().StartUpdateTextBounds("Ducks swim\nin the pond.", 40, 560, 1060);
  auto picture = engine::Texture::create(16, 9);
  for (auto& p : picture->pixels) p = 0xFF;
  for (std::size_t i = 0; i < picture->pixels.size(); i += 4) {
    picture->pixels[i] = kVideo.r;
    picture->pixels[i + 1] = kVideo.g;
    picture->pixels[i + 2] = kVideo.b;
  }
  VideoMgr::Instance().onRendererPerpare.invoke(picture);
  shoot("scene-card-2-follow-read");
  expectTitlesAndScene();
  EXPECT_GE(inked(*ui->Subtitle->EN, kText), 400) << "the line to say";
  EXPECT_EQ(at(*ui->Subtitle, 0.02f, 0.5f), kCard) << "on its white strip";
  EXPECT_GE(inked(*ui->MicroPhoneBtn, kPrimary), 10000) << "the orange microphone";
  EXPECT_EQ(at(*ui->MicroPhoneBtn, 0.5f, 0.4f), kCard) << "its white capsule";
  EXPECT_LT(colorDistance(at(*ui->Screen, 0.5f, 0.5f), kVideo), 30) << "the video on the screen";
  EXPECT_GE(inked(*ui->ShowText->Content, kText), 200) << "the lesson's text in its bubble";
  EXPECT_EQ(at(*ui->ShowText, 0.5f, 0.05f), kCard) << "the bubble around it";

  // The line judged wrong, the next press being evaluated.
  ui->Subtitle->c1->setSelectedPage("错误");
  ui->MicroPhoneBtn->ShiBie->setSelectedIndex(1);
  SceneCardCmd::inst().StopUpdateTextBounds();
  VideoMgr::Instance().onPlayComplete.invoke();
  shoot("scene-card-3-wrong-evaluating");
  EXPECT_GE(inked(*ui->Subtitle, kWrong, 30), 3000) << "the red frame and its tag";
  EXPECT_LT(inked(*ui->MicroPhoneBtn, kPrimary, 30), 2000) << "the microphone greyed while it evaluates";
  EXPECT_FALSE(ui->Screen->visible());
  EXPECT_EQ(px(540, 800), kScene) << "the screen gone with the video";
}

}  // namespace
