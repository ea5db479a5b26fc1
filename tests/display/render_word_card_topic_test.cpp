// The word card topic window drawn off screen over a stand-in for the card
// scene, filled through its bindings the way its views fill it: the
// spelling page with an answer line in the tips' three colours, the letter
// keys titled (the typed ones grey, the unused ones hidden), the countdown
// and the life bar; the reading page with its face; and the choice page
// with one card tapped. Each page shows only its own members, the window
// stays below the HUD's strip, nothing overlaps, taps reach the keys, the
// buttons and the choice cards, and the longest texts the course can give
// fit their fields. LOOKS_PICTURES=DIR writes the pictures there to be
// looked at; without it none are written.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ViewComPictureTest.h"
#include "platform/core/Config.h"
#include "platform/gui/Controller.h"
#include "platform/render/TextCache.h"
#include "ui/ViewCom/UI_WordCardTopic.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kSecond{0x3D, 0x8B, 0xD9, 255};
constexpr engine::Color32 kTrack{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kLife{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kTypedRight{0xFF, 0xFF, 0xFF, 255};   // the tips' colours
constexpr engine::Color32 kMissing{0x5C, 0xAF, 0xBF, 255};
constexpr engine::Color32 kTypedWrong{0xFF, 0x00, 0x33, 255};
constexpr engine::Color32 kRightMark{0x43, 0xA0, 0x47, 255};
constexpr const char* kBee = "ui://xgmqmycdpic14";

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

Box boxOf(const gui::UIObject& o) {
  const glm::vec2 a = o.localToGlobal({0, 0}), b = o.localToGlobal({o.width(), o.height()});
  return {a.x, a.y, b.x, b.y};
}

/// The HUD's strip and bars end here; the window's cards start below.
constexpr float kBelowHud = 340;

class WordCardTopicPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    ui = ViewCom::UI_WordCardTopic::CreateInstance();
    ASSERT_NE(ui, nullptr);
    root().addChild(*ui);
  }

  /// The letter key looked up as the spelling view does, by its formed name.
  ViewCom::UI_JianPanAnNiu1* key(int i) {
    return dynamic_cast<ViewCom::UI_JianPanAnNiu1*>(ui->getChild("c" + std::to_string(i)));
  }

  void shoot(const std::string& name) {
    frames(2);
    draw();
    ASSERT_EQ(renderer().fontError(), "");
    writePicture(name);
  }

  /// Pixels inside the object's box within `tolerance` of `color`.
  int inked(const gui::UIObject& o, engine::Color32 color, float tolerance = 60) {
    const Box b = boxOf(o);
    int n = 0;
    for (int y = int(b.y0); y < int(b.y1); ++y)
      for (int x = int(b.x0); x < int(b.x1); ++x) n += colorDistance(px(x, y), color) < tolerance;
    return n;
  }

  /// The members lie inside `body` and apart from each other.
  static void expectApart(const Box& body, const std::vector<std::pair<std::string, gui::UIObject*>>& members) {
    for (std::size_t a = 0; a < members.size(); ++a) {
      ASSERT_NE(members[a].second, nullptr) << members[a].first;
      const Box box = boxOf(*members[a].second);
      EXPECT_TRUE(box.inside(body)) << members[a].first << " leaves its card";
      for (std::size_t b = a + 1; b < members.size(); ++b)
        EXPECT_FALSE(box.overlaps(boxOf(*members[b].second))) << members[a].first << " on " << members[b].first;
    }
  }

  ViewCom::UI_WordCardTopic* ui = nullptr;
};

TEST_F(WordCardTopicPicture, TheSpellingPageShowsTheTipsTheKeysTheCountdownAndTheLife) {
  // "apple" with tips after a, p, l: two letters right, one wrong, two missing.
  const std::vector<std::string> letters = {"p", "l", "a", "e", "p"};   // the keys' shuffle
  const std::vector<int> typed = {2, 0, 1};                             // a, p, l
  ui->c1->setSelectedPage("填空");
  ViewCom::UI_aTianKongKamc& fill = *ui->FillCard;
  ViewCom::UI_TianKongKamc& face = *fill.Card;
  fill.XueCao->setSelectedPage("显示");
  fill.Times->setValue(fill.Times->max() * 0.5);
  face.Loader->setUrl(kBee);
  face.CN->setText("苹果");
  face.Answer->setText(
      "[color=#FFFFFF]a[/color][color=#FFFFFF]p[/color][color=#FF0033]p[/color]"
      "[color=#5CAFBF]l[/color][color=#5CAFBF]e[/color]");
  face.CounterTxt->setText("2");
  for (int i = 0; i < 17; ++i) {
    ViewCom::UI_JianPanAnNiu1* k = key(i);
    ASSERT_NE(k, nullptr) << i;
    k->setVisible(false);
    if (i >= int(letters.size())) continue;
    const bool used = std::find(typed.begin(), typed.end(), i) != typed.end();
    k->setTitle(letters[std::size_t(i)]);
    k->setVisible(true);
    k->popStyle->setSelectedPage(used ? "灰色" : "正常");
    k->setGrayed(used);
    k->setTouchable(!used);
  }
  ui->Life->setMax(100);
  ui->Life->setValue(60);
  shoot("word-card-topic-1-spelling");

  // Only the spelling page's members.
  EXPECT_TRUE(fill.visible());
  EXPECT_FALSE(ui->ReadCard->visible());
  EXPECT_FALSE(ui->CardGroup->visible());
  EXPECT_FALSE(ui->Time->visible());
  EXPECT_FALSE(ui->VoiceWare->visible());

  // The answer line in its three colours, on its dark ground.
  EXPECT_GE(inked(*face.Answer, kTypedRight, 30), 300) << "a and p typed right";
  EXPECT_GE(inked(*face.Answer, kTypedWrong, 40), 150) << "the expected p where l was typed";
  EXPECT_GE(inked(*face.Answer, kMissing, 30), 200) << "l and e still missing";
  EXPECT_GE(inked(*face.CN, kText), 100) << "the Chinese";
  EXPECT_GE(inked(*face.CounterTxt, kCard), 40) << "the count on its pill";
  EXPECT_GE(inked(*face.Delete, kPrimary), 400) << "Delete, a quiet button";
  EXPECT_GE(inked(*face.Done, kCard), 400) << "Done's title on the main colour";
  EXPECT_LT(colorDistance(at(*fill.Times, 0.3f, 0.5f), kSecond), 30) << "half the time left";
  EXPECT_LT(colorDistance(at(*fill.Times, 0.7f, 0.5f), kTrack), 30);
  EXPECT_LT(colorDistance(at(*ui->Life, 0.55f, 0.5f), kLife), 30) << "60 of 100";
  EXPECT_LT(colorDistance(at(*ui->Life, 0.65f, 0.5f), kTrack), 30);
  expectApart(boxOf(face), {{"Loader", face.Loader}, {"CN", face.CN}, {"Answer", face.Answer},
                            {"Delete", face.Delete}, {"Done", face.Done}, {"CounterTxt", face.CounterTxt}});

  // The keys: titled and white while free, grey and untitled in colour once used, nothing where hidden.
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    ViewCom::UI_JianPanAnNiu1& k = *key(i);
    if (i >= int(letters.size())) {
      EXPECT_EQ(at(k, 0.5f, 0.5f), kScene) << "hidden";
      continue;
    }
    const bool used = std::find(typed.begin(), typed.end(), i) != typed.end();
    EXPECT_EQ(used, at(k, 0.1f, 0.5f) != kCard) << "the key's ground";
    EXPECT_EQ(used, inked(k, kPrimary, 40) == 0) << "the title's colour";
    EXPECT_GE(inked(k, used ? engine::Color32{0x80, 0x80, 0x80, 255} : kPrimary, 70), 150) << "the title";
  }

  // The window below the HUD; the keyboard below the card, above the life bar, its keys apart.
  EXPECT_GE(boxOf(fill).y0, kBelowHud);
  std::vector<std::pair<std::string, gui::UIObject*>> keys;
  for (int i = 0; i < 17; ++i) keys.emplace_back("c" + std::to_string(i), key(i));
  const Box keyboard{0, boxOf(fill).y1, 1080, boxOf(*ui->Life).y0 - 40};
  expectApart(keyboard, keys);

  // Taps reach a free key and the buttons; a used key takes none.
  auto centre = [](const gui::UIObject& o) { return o.localToGlobal({o.width() / 2, o.height() / 2}); };
  EXPECT_EQ(root().hitTest(centre(*key(3))), key(3));
  EXPECT_NE(root().hitTest(centre(*key(0))), key(0));
  EXPECT_EQ(root().hitTest(centre(*face.Done)), face.Done);
  EXPECT_EQ(root().hitTest(centre(*face.Delete)), face.Delete);
}

TEST_F(WordCardTopicPicture, TheReadingPageShowsThePictureTheWordItsSoundsAndTheMeaning) {
  ui->c1->setSelectedPage("直接读");
  ui->VoiceWareCtrl->setSelectedPage("显示");
  ViewCom::UI_GenDuKamc2& read = *ui->ReadCard;
  ViewCom::UI_GenDuKa2& face = *read.Card;
  read.XueCao->setSelectedPage("显示");
  read.Times->setValue(read.Times->max() * 0.6);
  ui->Time->setValue(ui->Time->max() * 0.6);
  face.Loader->setUrl(kBee);
  face.EN->setText("apple");
  face.Ipa->setText("/ˈæpl/");
  face.CN->setText("苹果");
  shoot("word-card-topic-2-reading");

  EXPECT_TRUE(read.visible());
  EXPECT_TRUE(ui->Time->visible());
  EXPECT_FALSE(ui->FillCard->visible());
  EXPECT_FALSE(ui->CardGroup->visible());
  for (int i = 0; i < 17; ++i) EXPECT_FALSE(key(i)->visible()) << "key " << i;

  EXPECT_GE(inked(*face.EN, kText), 600) << "the English, large";
  EXPECT_GE(inked(*face.Ipa, kQuiet), 80) << "the phonetics";
  EXPECT_GE(inked(*face.CN, kPrimary), 150) << "the Chinese";
  EXPECT_NE(at(*face.Loader, 0.5f, 0.5f), kCard) << "the picture";
  EXPECT_GE(inked(*ui->VoiceWare, kPrimary), 300) << "the wave";
  EXPECT_LT(colorDistance(at(*read.Times, 0.5f, 0.5f), kSecond), 30);
  EXPECT_LT(colorDistance(at(*ui->Time, 0.5f, 0.5f), kSecond), 30);
  EXPECT_LT(colorDistance(at(*ui->Life, 0.5f, 0.5f), kLife), 30) << "full before any life is forwarded";
  EXPECT_GE(boxOf(read).y0, kBelowHud);
  expectApart(boxOf(face), {{"Loader", face.Loader}, {"EN", face.EN}, {"Ipa", face.Ipa}, {"CN", face.CN}});
  const Box below{0, boxOf(read).y1, 1080, 1920};
  expectApart(below, {{"Time", ui->Time}, {"VoiceWare", ui->VoiceWare}, {"Life", ui->Life}});
}

TEST_F(WordCardTopicPicture, TheChoicePageShowsFourCardsAndTheMarkOnTheTappedOne) {
  ui->c1->setSelectedPage("选择");
  ViewCom::UI_aXuanZeKamc& group = *ui->CardGroup;
  group.XueCao->setSelectedPage("显示");
  const char* words[][2] = {{"apple", "苹果"}, {"cat", "猫"}, {"dog", "狗"}, {"book", "书"}};
  std::vector<ViewCom::UI_XuanZeKamc*> cards;
  for (int i = 0; i < 4; ++i) {
    auto* card = dynamic_cast<ViewCom::UI_XuanZeKamc*>(group.getChild("Card" + std::to_string(i)));
    ASSERT_NE(card, nullptr) << i;
    card->Loader->setUrl(kBee);
    card->EN->setText(words[i][0]);
    card->CN->setText(words[i][1]);
    card->c1->setSelectedPage("默认");
    cards.push_back(card);
  }
  cards[1]->c1->setSelectedIndex(1);
  cards[1]->c1->setSelectedPage("选择效果");
  cards[1]->Result->c1->setSelectedPage("选择正确");
  shoot("word-card-topic-3-choice");

  EXPECT_TRUE(group.visible());
  EXPECT_FALSE(ui->FillCard->visible());
  EXPECT_FALSE(ui->ReadCard->visible());
  EXPECT_GE(boxOf(group).y0, kBelowHud);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(words[i][0]);
    ViewCom::UI_XuanZeKamc& card = *cards[std::size_t(i)];
    EXPECT_GE(inked(*card.EN, kText), 150);
    EXPECT_GE(inked(*card.CN, kQuiet), 40);
    EXPECT_EQ(card.Result->visible(), i == 1) << "the mark only on the tapped card";
    EXPECT_EQ(inked(*card.Result, kRightMark, 30) > 2000, i == 1);
    EXPECT_EQ(inked(card, kSecond, 30) > 1500, i == 1) << "the tap's ring";
    expectApart(boxOf(card), {{"Loader", card.Loader}, {"EN", card.EN}, {"CN", card.CN}});
    for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(boxOf(card).overlaps(boxOf(*cards[std::size_t(j)])));
    const glm::vec2 onPicture = card.Loader->localToGlobal({card.Loader->width() / 2, card.Loader->height() / 2});
    EXPECT_EQ(root().hitTest(onPicture), &card) << "a tap anywhere on the card is the card's";
  }
}

TEST_F(WordCardTopicPicture, TheLongestTextsFitTheirFieldsOnOneLine) {
  const std::string font = core::Config::text("GAME_FONT", "font", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  render::TextCache texts(canvas().renderer(), font);
  ASSERT_EQ(texts.error(), "");
  ViewCom::UI_TianKongKamc& fill = *ui->FillCard->Card;
  ViewCom::UI_GenDuKa2& read = *ui->ReadCard->Card;
  auto* choice = dynamic_cast<ViewCom::UI_XuanZeKamc*>(ui->CardGroup->getChild("Card0"));
  ASSERT_NE(choice, nullptr);

  struct Long {
    gui::UIText* field;
    const char* text;
  };
  // Seventeen letters are the most a word can be spelt with; a space makes the line one longer.
  const Long kLong[] = {
      {fill.Answer, "watermelon juice"}, {fill.Answer, "congratulations"}, {fill.Answer, "________ _________"}, {fill.CN, "西瓜；一种夏天的水果"},
      {read.EN, "watermelon"},            {read.Ipa, "/ˈwɔːtəmelən/"},         {read.CN, "西瓜；一种夏天的水果"},
      {choice->EN, "watermelon"},         {choice->CN, "西瓜；一种水果"},
  };
  for (const Long& l : kLong) {
    SCOPED_TRACE(l.text);
    ASSERT_NE(l.field, nullptr);
    const int width = texts.measure(l.text, l.field->textFormat().fontSize, l.field->textFormat().bold);
    EXPECT_LE(width, l.field->width()) << l.field->name();
  }
  // A key's title: the widest letter fits its key with room for the rounded edge.
  ViewCom::UI_JianPanAnNiu1& k = *key(0);
  EXPECT_LE(texts.measure("W", k.titleFormat().fontSize, k.titleFormat().bold), k.width() - 40);
}

}  // namespace
