// The question-and-answer card: the article of the answer line, the choice
// faces' words, sides of entry and reports, and the timing of a card's flight.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WordCardTopicFixture.h"
#include "exercises/CardEffect.h"
#include "exercises/QAndACard.h"
#include "exercises/QAndACardChoice.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/QAndACardUI.h"
#include "framework/module/ModulesManager.h"
#include "platform/gui/UIRoot.h"

namespace {

using word_card_topic_test::makeWord;

class QAndACardTest : public word_card_topic_test::WordCardTopicFixture {
 protected:
  // The window must be open before choice() or face() is used, since the choice screen is looked
  // up through the command object and face() reads the result without a null check.
  QAndACardUI* openCard() {
    ModulesManager::instence().open<QAndACardUI>();
    return ModulesManager::instence().getModule<QAndACardUI>();
  }
  QAndACardChoice* choice() { return QAndACardCmd::inst().getSource<QAndACardChoice>(); }
  std::string face(int i) { return choice()->Face(i)->EN->text(); }
};

TEST_F(QAndACardTest, TheAnswerLineTakesAnBeforeAVowelLetterOfEitherCase) {
  QAndACardUI* window = openCard();
  ASSERT_NE(window->UI_QAndACard, nullptr);
  struct Case {
    const char* en;
    const char* blank;
    const char* right;
    const char* wrong;
  };
  // "Egg" covers the capital vowel. In the wrong form only the word sits inside the colour tag;
  // the article before it stays plain and is the same in all three texts.
  const Case cases[] = {
      {"apple", "it's an ______", "it's an apple", "it's an [color=#FF3300]apple[/color]"},
      {"Egg", "it's an ______", "it's an Egg", "it's an [color=#FF3300]Egg[/color]"},
      {"banana", "it's a ______", "it's a banana", "it's a [color=#FF3300]banana[/color]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.en);
    auto word = makeWord(c.en, "x");   // the model keeps the word weakly
    QAndACardCmd::inst().QAInit("What is it?", word);
    EXPECT_EQ(window->UI_QAndACard->TipsAnswerTxt->text(), c.blank);
    EXPECT_EQ(window->UI_QAndACard->c1->selectedPage(), "问答");
    QAndACardCmd::inst().SpeechResult(true);
    EXPECT_EQ(window->UI_QAndACard->TipsAnswerTxt->text(), c.right);
    // The wrong result follows the right one on the same question, so the line must be built anew
    // from the word and not from the text already shown.
    QAndACardCmd::inst().SpeechResult(false);
    EXPECT_EQ(window->UI_QAndACard->TipsAnswerTxt->text(), c.wrong);
  }
}

TEST_F(QAndACardTest, TwoWordsArePaddedWithTheFirstAndNoWordsChangeNothing) {
  QAndACardUI* window = openCard();
  ASSERT_NE(window->UI_QAndACard, nullptr);
  // With an empty word list the page stays at "默认" and no words are kept, so the next call starts
  // from an untouched card.
  QAndACardCmd::inst().ChoiceInit("Which is the cat?", cat, {});
  EXPECT_EQ(window->UI_QAndACard->c1->selectedPage(), "默认");
  EXPECT_TRUE(choice()->CurrentWords.empty());
  QAndACardCmd::inst().ChoiceInit("Which is the cat?", cat, {cat, apple});
  EXPECT_EQ(window->UI_QAndACard->c1->selectedPage(), "选择");
  // Two words fill faces 0 and 1, and faces 2 and 3 both repeat the first word, "cat".
  EXPECT_EQ((std::vector<std::string>{face(0), face(1), face(2), face(3)}),
            (std::vector<std::string>{"cat", "Apple", "cat", "cat"}));
}

TEST_F(QAndACardTest, ARightPickReportsAfterAPauseAWrongOneAtOnceAndTheFacesUnlock) {
  openCard();
  QAndACardCmd::inst().ChoiceInit("Which is the cat?", cat, {apple, cat});
  // The faces fly in first; 200 frames let them land before one is tapped.
  frames(200);
  gui::EventContext context;
  // The handler is called directly, so the tapped face has to be named as the sender. Face 1
  // carries "cat", the right answer, and face 0 the wrong one.
  context.sender = choice()->Face(1);
  choice()->Face(1)->onClick().call(context);
  EXPECT_TRUE(choice()->IsChoice);
  // At 30 frames a second, 40 frames are about 1.33 s, still short of the 1.5 s pause; 20 more
  // make 2 s, past it.
  frames(40);
  EXPECT_TRUE(scores.empty()) << "not before 1.5 s";
  frames(20);
  EXPECT_EQ(scores, std::vector<float>{100});
  EXPECT_FALSE(choice()->IsChoice);
  context.sender = choice()->Face(0);
  choice()->Face(0)->onClick().call(context);
  // No frame runs between the tap and this check, so the 0 must be reported within the click
  // itself, and the faces must be free again by then.
  EXPECT_EQ(scores, (std::vector<float>{100, 0}));
  EXPECT_FALSE(choice()->IsChoice);
}

TEST_F(QAndACardTest, FacesBelowTheSplitEnterFromTheLeftAndTheRestFromTheRight) {
  openCard();
  QAndACardCmd::inst().ChoiceInit("Which is the cat?", cat, {apple, cat});
  frames(200);
  struct Case {
    int r;
    const char* sides;   // face i starts off the left (L) or the right (R) edge
  };
  // Face i enters from the left when i < r: for r = 2, faces 0 and 1 give "LL" and faces 2 and 3
  // give "RR". 0 and 4 are the ends, where every face comes from one side.
  for (const Case c : {Case{0, "RRRR"}, Case{1, "LRRR"}, Case{2, "LLRR"}, Case{4, "LLLL"}}) {
    SCOPED_TRACE(c.r);
    choice()->CardInAnimation(c.r);
    std::string sides;
    // The starting places are read before any frame runs, while the faces are still fully outside
    // the screen. A face even partly in view gives '?', which matches none of the expected
    // strings.
    for (int i = 0; i < QAndACardChoice::FaceCount; ++i) {
      const auto* face = choice()->Face(i);
      if (face->x() + face->width() <= 0)
        sides += 'L';
      else if (face->x() >= gui::UIRoot::inst().width())
        sides += 'R';
      else
        sides += '?';
    }
    EXPECT_EQ(sides, c.sides);
    frames(200);
    for (int i = 0; i < QAndACardChoice::FaceCount; ++i)
      EXPECT_FLOAT_EQ(choice()->Face(i)->x(), choice()->initpos[i].x) << "face " << i << " lands on its place";
  }
}

TEST_F(QAndACardTest, AFlightTakesItsDistanceOverSevenHundredUnitsASecond) {
  struct Case {
    float distance;
    float seconds;
  };
  for (const Case c : {Case{700, 1}, Case{1400, 2}}) {
    // The duration follows from the coordinates alone, so no card or callback is needed: from x =
    // 0 to x = 1400 at 700 units a second takes 2 s.
    EXPECT_FLOAT_EQ(CardEffect(nullptr, 0, 0, c.distance, 0, nullptr, nullptr, 0).Duration(), c.seconds);
  }
}

}  // namespace
