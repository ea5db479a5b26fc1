// The follow-read warm-ups drawn off screen over a stand-in for the card
// scene: the word card reading with one lamp lit right, the wave and the
// time bar up; the same card on the try-again page after two misses; and
// the sentence card reading with a long sentence. The dim covers the
// scene, the card's texts are drawn in their fields, the lamps show right
// (green), wrong (red) or unlit, and "Agian" shows only on the try-again
// page. LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/SentenceFollowReadCmd.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/SentenceFollowReadView.h"
#include "exercises/WordFollowReadCmd.h"
#include "exercises/WordFollowReadUI.h"
#include "exercises/WordFollowReadView.h"
#include "framework/module/ModulesManager.h"
#include "framework/startup/StartupUI.h"
#include "framework/ui/UIManager.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr engine::Color32 kRight{0x43, 0xA0, 0x47, 255};
constexpr engine::Color32 kWrong{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kUnlit{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kBar{0x3D, 0x8B, 0xD9, 255};

class FollowReadPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    StartupUI::IsTest = true;
    card = std::make_shared<MapNode>();
    card->index = 3;
  }
  void TearDown() override {
    StartupUI::IsTest = false;
    StartupUI::WinOrLose = true;
    ModulesManager::instence().closeAll();
    frames(1);
    ViewComPictureTest::TearDown();
  }

  /// The colour at the middle of lamp i of `face`.
  engine::Color32 lamp(gui::UIComponent* face, int i) {
    return at(*face->getChild("Sign" + std::to_string(i)), 0.5f, 0.5f);
  }
  void expectDimmedScene() {
    const engine::Color32 corner = px(10, 10);
    EXPECT_LT(corner.g, kScene.g) << "the dim over the scene";
    EXPECT_GT(corner.g, 0) << "the scene still shows through";
  }

  std::shared_ptr<MapNode> card;
};

TEST_F(FollowReadPicture, TheWordCardReadingAndOnTheTryAgainPage) {
  auto word = ShareRecord(WordData{});
  word->en = "butterfly";
  word->ch = "蝴蝶";
  WordFollowReadCmd::inst().SetEnLevelVoCmd(card, word);
  ModulesManager::instence().open<WordFollowReadUI>();
  ViewCom::UI_WordFollowRead* ui = ModulesManager::instence().getModule<WordFollowReadUI>()->UI_WordFollowRead;
  ASSERT_NE(ui, nullptr);
  auto* view = WordFollowReadCmd::inst().getSource<WordFollowReadView>();
  view->Attempts().OnComplete("C");   // the first reading right; the second starts
  frames(30);                          // halfway through the second attempt's time

  shoot("follow-read-1-word-reading");
  ViewCom::UI_DanCiChuang* face = ui->Card;
  expectDimmedScene();
  EXPECT_EQ(face->XianShiShunXu->selectedPage(), "无图");
  EXPECT_EQ(at(*face, 0.03f, 0.5f), kCard) << "the card's white";
  EXPECT_GE(inked(*face->EN1, kText), 400) << "the word";
  EXPECT_GE(inked(*face->CN1, kQuiet), 100) << "its Chinese";
  EXPECT_FALSE(face->EN->visible()) << "the picture's layout is off";
  EXPECT_LT(colorDistance(lamp(face, 0), kRight), 40) << "the first reading right";
  EXPECT_LT(colorDistance(lamp(face, 1), kUnlit), 40);
  EXPECT_LT(colorDistance(lamp(face, 2), kUnlit), 40);
  EXPECT_GE(inked(*ui->VoiceWare, kPrimary), 300) << "the wave while the child reads";
  EXPECT_LT(colorDistance(at(*ui->Times, 0.2f, 0.5f), kBar), 40) << "the time left";
  EXPECT_LT(colorDistance(at(*ui->Times, 0.9f, 0.5f), kUnlit), 40) << "the time gone";
  EXPECT_FALSE(ui->Agian->visible());

  StartupUI::WinOrLose = false;   // the second and third attempts missed
  frames(4 * 30 + 30 + 4);
  shoot("follow-read-2-word-try-again");
  EXPECT_EQ(ui->c1->selectedPage(), "错误重来");
  EXPECT_LT(colorDistance(lamp(face, 1), kWrong), 40);
  EXPECT_LT(colorDistance(lamp(face, 2), kWrong), 40);
  EXPECT_TRUE(ui->Agian->visible());
  EXPECT_FALSE(ui->VoiceWare->visible()) << "no wave and no time bar once the attempts stop";
  EXPECT_FALSE(ui->Times->visible());
  EXPECT_GE(inked(*ui->Agian, kPrimary), 20000) << "the button";
  EXPECT_GE(inked(*ui->Agian, kCard), 300) << "its title";
}

TEST_F(FollowReadPicture, TheSentenceCardReadingALongSentence) {
  auto sentence = ShareRecord(PhraseData{"p1", "Could you tell me the way?", "你能告诉我怎么走吗？", ""});
  SentenceFollowReadCmd::inst().SetEnLevelVoCmd(card, sentence);
  ModulesManager::instence().open<SentenceFollowReadUI>();
  ViewCom::UI_SentenceFollowRead* ui =
      ModulesManager::instence().getModule<SentenceFollowReadUI>()->UI_SentenceFollowRead;
  ASSERT_NE(ui, nullptr);
  frames(1);
  shoot("follow-read-3-sentence-reading");
  ViewCom::UI_DuanJuChuang* face = ui->Card;
  expectDimmedScene();
  EXPECT_GE(inked(*face->EN, kText), 800) << "the sentence";
  EXPECT_GE(inked(*face->CN, kQuiet), 200) << "its Chinese";
  for (int i = 0; i < 3; ++i) EXPECT_LT(colorDistance(lamp(face, i), kUnlit), 40) << "no reading yet";
  const glm::vec2 right = face->EN->localToGlobal({face->EN->width(), 0});
  EXPECT_LE(right.x, 1080) << "the sentence's field on the stage";
}

}  // namespace
