// The word card faces that ride on the card monsters, drawn off screen side
// by side as the monsters fill them: a noun without a picture (the package's
// placeholder picture), a verb with a picture, and the translation face of a
// word of another part of speech with its English hidden. Each face shows
// its part of speech's colour in the band, the texts in their fields and the
// picture in its frame; the texts of long words fit their boxes and no two
// members overlap. LOOKS_PICTURES=DIR writes the picture there to be looked
// at; without it none is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewComPictureTest.h"
#include "platform/core/Config.h"
#include "platform/gui/Controller.h"
#include "platform/render/TextCache.h"
#include "ui/ViewCom/UI_Card.h"
#include "ui/ViewCom/UI_Card2.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr engine::Color32 kSun{255, 200, 61, 255};   // the sun of the placeholder picture
constexpr const char* kNoPicture = "ui://xgmqmycdukwe2cl";
constexpr const char* kBee = "ui://xgmqmycdpic14";

struct Face {
  const char* page;
  engine::Color32 band;
  bool translation;   // the second face: Chinese and picture, English hidden
  const char* en;
  const char* ipa;
  const char* cn;
  const char* picture;
};

const Face kFaces[] = {
    {"n", {0x3D, 0x8B, 0xD9, 255}, false, "cat", "/kæt/", "猫", kNoPicture},
    {"v", {0xE8, 0x67, 0x1C, 255}, false, "thank", "/θæŋk/", "感谢", kBee},
    {"other", {0x8A, 0x7B, 0x70, 255}, true, "watermelon", "", "西瓜", kNoPicture},
};

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

Box boxOf(const gui::UIObject& o) {
  const glm::vec2 a = o.localToGlobal({0, 0}), b = o.localToGlobal({o.width(), o.height()});
  return {a.x, a.y, b.x, b.y};
}

class WordCardFacePicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    root().setContentScaleFactor(1080, 540);
    openCanvas(1080, 540);
    rect(0, 0, 1080, 540, kScene);
  }

  /// Fills the face as a card monster does once its word is set, and places it on the stage.
  gui::UIComponent* show(const Face& f, float x) {
    gui::UIComponent* face = nullptr;
    if (f.translation) {
      auto* card = ViewCom::UI_Card2::CreateInstance();
      if (!card || !card->PartOfSpeechType || !card->CN || !card->EN || !card->mask || !card->Icon ||
          !card->Icon->Loader || !card->Icon->mask)
        return nullptr;
      card->Icon->Loader->setUrl(f.picture);
      card->CN->setText(f.cn);
      card->EN->setText(f.en);
      card->EN->setVisible(false);
      card->PartOfSpeechType->setSelectedPage(f.page);
      face = card;
    } else {
      auto* card = ViewCom::UI_Card::CreateInstance();
      if (!card || !card->PartOfSpeechType || !card->CN || !card->EN || !card->Ipa || !card->mask || !card->Icon ||
          !card->Icon->Loader || !card->Icon->mask)
        return nullptr;
      card->Icon->Loader->setUrl(f.picture);
      card->EN->setText(f.en);
      card->CN->setText(f.cn);
      card->Ipa->setText(f.ipa);
      card->PartOfSpeechType->setSelectedPage(f.page);
      face = card;
    }
    face->setXY(x, 40);
    root().addChild(*face);
    return face;
  }

  /// Pixels inside the box, less `inset` on the left and right, within `tolerance` of `color`.
  int inked(const gui::UIObject& o, engine::Color32 color, float tolerance = 60, int inset = 0) {
    const Box b = boxOf(o);
    int n = 0;
    for (int y = int(b.y0); y < int(b.y1); ++y)
      for (int x = int(b.x0) + inset; x < int(b.x1) - inset; ++x) n += colorDistance(px(x, y), color) < tolerance;
    return n;
  }
};

TEST_F(WordCardFacePicture, EachFaceShowsItsPartOfSpeechTextsAndPictureWithoutOverlaps) {
  std::vector<gui::UIComponent*> faces;
  float x = 30;
  for (const Face& f : kFaces) {
    faces.push_back(show(f, x));
    ASSERT_NE(faces.back(), nullptr) << f.en << ": the face or one of its members is missing";
    x += 350;
  }
  frames(2);
  draw();
  ASSERT_EQ(renderer().fontError(), "");
  writePicture("word-card-faces");

  for (std::size_t i = 0; i < faces.size(); ++i) {
    const Face& f = kFaces[i];
    gui::UIComponent& face = *faces[i];
    SCOPED_TRACE(f.en);
    EXPECT_LT(colorDistance(at(face, 0.06f, 0.08f), f.band), 12) << "the band of page " << f.page;
    EXPECT_LT(colorDistance(at(face, 0.015f, 0.6f), f.band), 12) << "the frame around the body";
    EXPECT_EQ(at(face, 0.08f, 0.5f), kWhite) << "the body";
    EXPECT_GE(inked(*face.getChild(std::string("label_") + f.page), kWhite, 30), 150) << "the band's label";

    auto* icon = dynamic_cast<gui::UIComponent*>(face.getChild("Icon"));
    ASSERT_NE(icon, nullptr);
    const bool placeholder = std::string(f.picture) == kNoPicture;
    EXPECT_EQ(colorDistance(at(*icon, 0.65f, 0.36f), kSun) < 40, placeholder) << "the picture in the frame";

    gui::UIObject* en = face.getChild("EN");
    gui::UIObject* cn = face.getChild("CN");
    if (f.translation) {
      EXPECT_GE(inked(*cn, kText), 300) << "the Chinese, large";
      EXPECT_EQ(inked(*en, kQuiet, 30, 30), 0) << "no English (the band shows in the body's corners)";
    } else {
      EXPECT_GE(inked(*en, kText), 300) << "the English, large";
      EXPECT_GE(inked(*face.getChild("Ipa"), kQuiet), 60) << "the phonetics";
      EXPECT_GE(inked(*cn, kText), 80) << "the Chinese";
    }

    // The members lie in the white body and apart from each other.
    const Box body = boxOf(*face.getChild("body"));
    std::vector<std::pair<std::string, Box>> members;
    for (const char* name : {"Icon", "EN", "Ipa", "mask", "CN"})
      if (gui::UIObject* m = face.getChild(name)) members.emplace_back(name, boxOf(*m));
    for (std::size_t a = 0; a < members.size(); ++a) {
      EXPECT_TRUE(members[a].second.inside(body)) << members[a].first << " leaves the body";
      for (std::size_t b = a + 1; b < members.size(); ++b)
        EXPECT_FALSE(members[a].second.overlaps(members[b].second)) << members[a].first << " on " << members[b].first;
    }
  }
}

TEST_F(WordCardFacePicture, LongWordsFitTheirFieldsOnOneLine) {
  const std::string font = core::Config::text("GAME_FONT", "font", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  render::TextCache texts(canvas().renderer(), font);
  ASSERT_EQ(texts.error(), "");
  auto* card = ViewCom::UI_Card::CreateInstance();
  auto* card2 = ViewCom::UI_Card2::CreateInstance();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card2, nullptr);
  root().addChild(*card);
  root().addChild(*card2);

  struct Long {
    gui::UIText* field;
    const char* text;
  };
  // The longest words and meanings of the course's word cards, with room to spare.
  const Long kLong[] = {
      {card->EN, "watermelon"},        {card->EN, "basketball"},     {card->Ipa, "/ˈwɔːtəmelən/"},
      {card->CN, "西瓜；一种水果"},     {card2->CN, "篮球运动"},      {card2->EN, "watermelon"},
  };
  for (const Long& l : kLong) {
    SCOPED_TRACE(l.text);
    ASSERT_NE(l.field, nullptr);
    const int width = texts.measure(l.text, l.field->textFormat().fontSize, l.field->textFormat().bold);
    EXPECT_LE(width, l.field->width()) << l.field->name();
  }
}

}  // namespace
