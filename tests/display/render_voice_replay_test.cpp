// The voice replay window drawn off screen on the landscape stage over a
// stand-in for the replay course map: the word page with three numbered
// rows, the scene page with marked-up lines and their model-audio buttons,
// the translation page, and the scene page on a wider screen. The card
// stays in the middle, the map is dimmed around it, and each page shows only
// its own header and rows. LOOKS_PICTURES=DIR writes the pictures there to be
// looked at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/MapNodeContent.h"
#include "exercises/VoiceReplayCmd.h"
#include "exercises/VoiceReplayUI.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIList.h"
#include "world/map/MapCmd.h"

namespace {

constexpr engine::Color32 kMap{0x9C, 0xD3, 0x6A, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr engine::Color32 kSecond{0x3D, 0x8B, 0xD9, 255};

std::string utterances(int count, bool withText) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    list += (i ? "," : "");
    list += R"({"Result":true,"Score":)" + std::to_string(95 - i * 17) + R"(,"RefTxt":)" +
            (withText ? std::string(R"("I [color=#FF3300]like[/color] the park.")") : std::string("null")) +
            R"(,"Url":"recording/a.wav","SourceUrl":"courseware/audio/park.mp3"})";
  }
  return "[" + list + "]";
}

class VoiceReplayPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    MapCmd::inst().SetSelectGradeID(31);
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    frames(1);
    ViewComPictureTest::TearDown();
  }

  /// The window opened on a landscape stage of that width over the stand-in map.
  void openAt(int width) {
    root().setContentScaleFactor(width, 1080);
    openCanvas(width, 1080);
    rect(0, 0, width, 1080, kMap);
    UIManager::Instance();   // its layers take the stage's size when made
    ModulesManager::instence().open<VoiceReplayUI>();
    ui = ModulesManager::instence().getModule<VoiceReplayUI>()->UI_VoiceReplay;
  }

  /// A card of that kind with `count` stored utterances, shown in the window.
  void show(MapNodeType type, int id, int count) {
    auto node = std::make_shared<MapNode>();
    node->type = type;
    node->id = id;
    if (type == MapNodeType::Word) {
      auto word = std::make_unique<MapNodeContentWord>();
      word->data.en = "elephant";
      word->data.ch = "大象";
      node->content = std::move(word);
    } else {
      auto course = std::make_unique<MapNodeContentCourseware>();
      course->data.en = "At the park";
      course->data.ch = "在公园";
      node->content = std::move(course);
    }
    engine::Settings::setString("31_" + std::to_string(id), utterances(count, type != MapNodeType::Word));
    card = node;
    VoiceReplayCmd::inst().SetData(card);
  }

  /// The card in the middle of the screen, the map dimmed beside it, the close button on the card.
  void expectCardOverDimmedMap(int width) {
    EXPECT_EQ(px(width / 2, 110), kCard) << "the card's top";
    EXPECT_NE(px(60, 540), kMap) << "the map dimmed";
    EXPECT_NE(px(60, 540), kCard);
    const glm::vec2 close = ui->CloseBtn->localToGlobal({ui->CloseBtn->width() / 2, 0});
    EXPECT_NEAR(close.x, width / 2.0f + 430, 2) << "at the card's top right";
  }

  ViewCom::UI_VoiceReplay* ui = nullptr;
  std::shared_ptr<MapNode> card;
};

TEST_F(VoiceReplayPicture, TheWordSceneAndTranslationPages) {
  openAt(1920);
  ASSERT_NE(ui, nullptr);
  show(MapNodeType::Word, 7, 3);
  shoot("voice-replay-1-word");
  expectCardOverDimmedMap(1920);
  EXPECT_EQ(ui->c1->selectedPage(), "单词");
  EXPECT_GE(inked(*ui->WordEn, kText), 800) << "the word";
  EXPECT_GE(inked(*ui->WordCn, kQuiet), 150) << "its meaning";
  EXPECT_GE(inked(*ui->WordReplayBtn, kSecond), 3000) << "its sound button";
  ASSERT_EQ(ui->WordGroup->Words->numChildren(), 3);
  gui::UIObject* row = ui->WordGroup->Words->getChildAt(2);
  EXPECT_GE(inked(*row, kText), 300) << "No.2";
  EXPECT_GE(inked(*row, kPrimary), 1500) << "its score and replay button";
  EXPECT_FALSE(ui->SceneEn->visible());

  show(MapNodeType::Scene, 8, 4);
  shoot("voice-replay-2-scene");
  expectCardOverDimmedMap(1920);
  EXPECT_EQ(ui->c1->selectedPage(), "情景");
  EXPECT_GE(inked(*ui->SceneEn, kText), 800) << "the courseware's title";
  EXPECT_FALSE(ui->WordEn->visible());
  EXPECT_FALSE(ui->WordReplayBtn->visible());
  ASSERT_EQ(ui->SceneGroup->Scenes->numChildren(), 4);
  row = ui->SceneGroup->Scenes->getChildAt(0);
  EXPECT_GE(inked(*row, kSecond), 2000) << "the model-audio button";
  EXPECT_GE(inked(*row, {0xFF, 0x33, 0x00, 255}, 60), 50) << "the marked word";

  show(MapNodeType::Translation, 9, 2);
  shoot("voice-replay-3-translation");
  expectCardOverDimmedMap(1920);
  EXPECT_EQ(ui->c1->selectedPage(), "翻译");
  ASSERT_EQ(ui->TranslationGroup->Words->numChildren(), 2);
  row = ui->TranslationGroup->Words->getChildAt(1);
  EXPECT_GE(inked(*row, kSecond), 2000) << "the model-audio button";
  EXPECT_GE(inked(*row, kText), 300) << "No.1";

}

TEST_F(VoiceReplayPicture, OnAWiderScreenTheCardKeepsToTheMiddleAndTheMapIsDimmedToTheEdges) {
  openAt(2400);
  ASSERT_NE(ui, nullptr);
  show(MapNodeType::Scene, 8, 4);
  shoot("voice-replay-4-wide");
  expectCardOverDimmedMap(2400);
  EXPECT_NE(px(2340, 540), kMap) << "dimmed to the right edge";
}

}  // namespace
