// The question-and-answer card window drawn off screen under the HUD, over
// a stand-in for the card scene, filled by its command: the spoken question
// with the card to name and the answer line (the word in red after a wrong
// answer), then the choice with its four faces landed on their places. The
// texts lie below the HUD's strip, every member on the stage and apart from
// the others, and each page shows only what it names. LOOKS_PICTURES=DIR
// writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ViewComPictureTest.h"
#include "content/ContentRef.h"
#include "content/WordData.h"
#include "exercises/QAndACardChoice.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/QAndACardUI.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopUI.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kWrongWord{0xFF, 0x33, 0x00, 255};   // the answer line's wrong word

/// The HUD's strip and bars end here.
constexpr float kBelowHud = 340;

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

Box boxOf(const gui::UIObject& o) {
  const glm::vec2 a = o.localToGlobal({0, 0}), b = o.localToGlobal({o.width(), o.height()});
  return {a.x, a.y, b.x, b.y};
}

std::shared_ptr<WordData> word(const std::string& en, const std::string& ch) {
  WordData w;
  w.id = en;
  w.en = en;
  w.ch = ch;
  return ShareRecord(std::move(w));
}

class QAndACardPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    engine::SceneObject& eye = engine::createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
    ModulesManager::instence().open<QAndACardUI>();
    ModulesManager::instence().open<TopUI>();
    ui = ModulesManager::instence().getModule<QAndACardUI>()->UI_QAndACard;
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    frames(1);
    ViewComPictureTest::TearDown();
  }

  /// The members lie on the stage, below the HUD's strip, and apart from each other.
  void expectApart(const std::vector<std::pair<std::string, gui::UIObject*>>& members) {
    const Box stage{0, kBelowHud, 1080, 1920};
    for (std::size_t a = 0; a < members.size(); ++a) {
      ASSERT_NE(members[a].second, nullptr) << members[a].first;
      const Box box = boxOf(*members[a].second);
      EXPECT_TRUE(box.inside(stage)) << members[a].first << " leaves the stage or lies under the HUD";
      for (std::size_t b = a + 1; b < members.size(); ++b)
        EXPECT_FALSE(box.overlaps(boxOf(*members[b].second))) << members[a].first << " on " << members[b].first;
    }
  }

  ViewCom::UI_QAndACard* ui = nullptr;
};

TEST_F(QAndACardPicture, TheSpokenQuestionWithItsAnswerLineThenTheFourChoiceFaces) {
  auto apple = word("apple", "苹果");
  QAndACardCmd::inst().QAInit("What is it?", apple);
  QAndACardCmd::inst().SpeechResult(false);
  frames(60);
  shoot("qa-card-1-question");
  EXPECT_EQ(ui->c1->selectedPage(), "问答");
  EXPECT_TRUE(ui->Card->visible());
  EXPECT_FALSE(ui->CardGroup->visible());
  EXPECT_GE(inked(*ui->TipsQuestionTxt, kText), 300) << "the question";
  EXPECT_GE(inked(*ui->TipsAnswerTxt, kText), 300) << "it's an";
  EXPECT_GE(inked(*ui->TipsAnswerTxt, kWrongWord, 40), 150) << "the word in red";
  EXPECT_TRUE(boxOf(*ui->Time).inside({0, 0, 1080, 1920}));

  auto cat = word("cat", "猫"), dog = word("dog", "狗"), egg = word("egg", "蛋");
  QAndACardCmd::inst().ChoiceInit("Which is the cat?", cat, {apple, cat, dog, egg});
  frames(200);   // every face landed
  shoot("qa-card-2-choice");
  EXPECT_EQ(ui->c1->selectedPage(), "选择");
  EXPECT_FALSE(ui->Card->visible());
  EXPECT_TRUE(ui->CardGroup->visible());
  QAndACardChoice* choice = QAndACardCmd::inst().getSource<QAndACardChoice>();
  ASSERT_NE(choice, nullptr);
  std::vector<std::pair<std::string, gui::UIObject*>> members{{"question", ui->TipsQuestionTxt}};
  for (int i = 0; i < QAndACardChoice::FaceCount; ++i) {
    SCOPED_TRACE(i);
    ViewCom::UI_GenDuKa1* face = choice->Face(i);
    ASSERT_NE(face, nullptr);
    EXPECT_GE(inked(*face->EN, kText), 200) << "the face's word";
    members.emplace_back("face " + std::to_string(i), face);
  }
  expectApart(members);
}

}  // namespace
