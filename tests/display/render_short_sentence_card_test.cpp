// The short-sentence card drawn off screen under the HUD, over a stand-in
// for the card scene, with its popup open above a monster's head: on the
// follow-read page while the child speaks (the listening fill, the wave),
// then with the child's coloured answer, then on the translation page.
// The card lies on the stage below the HUD's strip, its texts are drawn in
// their fields, the badge shows the readings left, the life bar is filled
// by the lives and the scene shows around the card. LOOKS_PICTURES=DIR
// writes the pictures there to be looked at; without it none are written.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/ShortSentenceCardUI.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr engine::Color32 kBadge{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kTrack{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kListening{0xFF, 0xE2, 0xBE, 255};
constexpr engine::Color32 kMarked{0xFF, 0x33, 0x00, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};

class ShortSentenceCardPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    engine::SceneObject& eye = engine::createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 0.0f, -10.0f});
    eye.addComponent<engine::Camera>();

    card = std::make_shared<MapNode>();
    card->type = MapNodeType::Phrase;
    card->id = 7;
    sentence = ShareRecord(PhraseData{"p1", "What do you like to eat?", "你喜欢吃什么？", ""});
    TopCmd::inst().SetSentence(sentence, card);
    TopCmd::inst().SetDecreaseLife(7, 10);   // forwarded to the card's life bar
    ModulesManager::instence().open<TopUI>();
    ModulesManager::instence().open<ShortSentenceCardUI>();
    ui = ModulesManager::instence().getModule<ShortSentenceCardUI>()->UI_ShortSentenceCard;
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    frames(1);
    ViewComPictureTest::TearDown();
  }

  ShortSentenceCardCmd& cmd() { return ShortSentenceCardCmd::inst(); }
  ViewCom::UI_DuanJuKamc* face() { return ui->SentenceCard->Card; }

  void shoot(const std::string& name) {
    frames(12);   // past the popup's open
    draw();
    ASSERT_EQ(renderer().fontError(), "");
    writePicture(name);
  }

  /// Pixels inside the object's box within `tolerance` of `color`.
  int inked(const gui::UIObject& o, engine::Color32 color, float tolerance = 60) {
    const glm::vec2 p0 = o.localToGlobal({0, 0}), p1 = o.localToGlobal({o.width(), o.height()});
    int n = 0;
    for (int y = int(p0.y); y < int(p1.y); ++y)
      for (int x = int(p0.x); x < int(p1.x); ++x) n += colorDistance(px(x, y), color) < tolerance;
    return n;
  }

  /// The bubble lies on the stage, below the HUD's strip, with the badge and the tail.
  void expectCardOnStage() {
    gui::UIComponent* bubble = ui->SentenceCard;
    const glm::vec2 top = bubble->localToGlobal({0, -36});   // the badge stands out above the bubble
    const glm::vec2 bottom = bubble->localToGlobal({bubble->width(), bubble->height()});
    EXPECT_GE(top.x, 0);
    EXPECT_GE(top.y, 340) << "below the HUD's strip and bars";
    EXPECT_LE(bottom.x, 1080);
    EXPECT_LE(bottom.y, 960);
    EXPECT_EQ(at(*bubble, 0.02f, 0.5f), kCard) << "the bubble's white";
    EXPECT_EQ(at(*bubble, 0.5f, 0.975f), kCard) << "its tail";
    EXPECT_EQ(at(*bubble, 0.02f, 0.985f), kScene) << "the scene beside the tail";
    EXPECT_EQ(px(540, 1300), kScene) << "the scene below the card";
  }

  std::shared_ptr<MapNode> card;
  std::shared_ptr<PhraseData> sentence;
  ViewCom::UI_ShortSentenceCard* ui = nullptr;
};

TEST_F(ShortSentenceCardPicture, TheFollowReadAndTranslationPagesWithThePopupOpenOverTheScene) {
  const glm::vec3 head{0.0f, 1.0f, 0.0f};   // a monster's head a little above the middle

  // Follow read, the child speaking.
  cmd().FollowReadInit(sentence);
  cmd().SetCounter(3);
  cmd().ShowOrHidePopup(true, head);
  cmd().EnableSpeech();
  ui->VoiceWareCtrl->setSelectedPage("显示");
  shoot("short-sentence-1-follow-read-listening");
  expectCardOnStage();
  EXPECT_GE(inked(*face()->Answer, kText), 200) << "the English sentence";
  EXPECT_GE(inked(*face()->CN, kQuiet), 100) << "the Chinese below it";
  EXPECT_EQ(at(*face()->MaskCom, 0.98f, 0.9f), kListening) << "the fill across the card";
  EXPECT_GE(inked(*ui->SentenceCard->CounterTxt, kBadge, 10), 500) << "the badge";
  EXPECT_GE(inked(*ui->SentenceCard->CounterTxt, kCard), 40) << "its number";
  EXPECT_GE(inked(*ui->VoiceWare, kPrimary), 300) << "the wave";
  EXPECT_LT(colorDistance(at(*ui->Life, 0.65f, 0.5f), kBadge), 40) << "seven lives of ten";
  EXPECT_LT(colorDistance(at(*ui->Life, 0.75f, 0.5f), kTrack), 40);

  // The answer, coloured where a word was missed; the popup stays open.
  cmd().SetRefAnswer("What do you [color=#FF3300]like[/color] to eat?");
  cmd().SetNormal();
  ui->VoiceWareCtrl->setSelectedPage("隐藏");
  shoot("short-sentence-2-follow-read-answer");
  EXPECT_GE(inked(*face()->Answer, kMarked), 60) << "the marked word";
  EXPECT_GE(inked(*face()->Answer, kText), 150) << "the rest";

  // Read the translation: the Chinese and the question, not the English.
  cmd().TranslationInit(sentence);
  cmd().SetCounter(0);
  cmd().ShowOrHidePopup(false, head);
  cmd().ShowOrHidePopup(true, head);
  shoot("short-sentence-3-translation");
  expectCardOnStage();
  EXPECT_FALSE(face()->Answer->visible());
  EXPECT_GE(inked(*face()->CN, kQuiet), 100);
  EXPECT_FALSE(ui->SentenceCard->CounterTxt->visible()) << "no badge at 0";
  EXPECT_EQ(at(*ui->SentenceCard, 0.82f, -0.05f), kScene) << "nothing where the badge was";
}

}  // namespace
