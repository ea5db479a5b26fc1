// The course map drawn off screen in landscape as the map view builds it:
// two background tiles of the six-unit fixture map, the first eleven cards
// (every face kind) at their places and scale, with stars, the highlight
// and locks, two unit signs, the unlock burst over a locked card, the grade's
// name, Close, and the gift tips with their button. Each face shows its
// kind's colour (grey while locked, with a padlock), gold stars up to the
// card's count and pale slots after it, the glow only when highlighted, a
// word card's English and part of speech. LOOKS_PICTURES=DIR writes the
// picture there to be looked at.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ViewComPictureTest.h"
#include "content/ContentRecordJson.h"
#include "content/MapNodeContent.h"
#include "platform/engine/ImageCodec.h"
#include "platform/gui/Controller.h"
#include "ui/ViewCom/UI_BackgroundItem.h"
#include "ui/ViewCom/UI_StartMapLearn.h"
#include "ui/ViewCom/UI_Unit.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "ui/ViewCom/UI_xxx.h"

namespace {

constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kGold{0xFF, 0xB3, 0x00, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kLocked{0xB9, 0xAF, 0xA6, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr const char* kNoPicture = "ui://xgmqmycdukwe2cl";
constexpr const char* kBee = "ui://xgmqmycdpic14";
constexpr float kScale = 1080.0f / 1024.0f * 0.5f;   // the map's scale at a 1080-high screen
constexpr float kMargin = 100;                        // the map's left margin
constexpr std::size_t kUnlocked = 6;                  // the card the burst covers, as the unlock animation does

const std::filesystem::path kFixtures = std::filesystem::path(__FILE__).parent_path() / "../fixtures/coursemap";

// One card of the fixture map as the map would show it (cards in map order).
struct Shown {
  const char* page;        // the level button's page
  engine::Color32 badge;   // the kind's colour
  int face;                // the face's state page: 0 locked, 1 + stars
  int gm;                  // highlight
  bool stars;              // the face has star slots
};

const Shown kCards[] = {
    {"单词", kPrimary, 4, 0, true},                    // three stars
    {"单词", kPrimary, 2, 0, true},                    // one star
    {"句子", {0x3D, 0x8B, 0xD9, 255}, 3, 0, true},     // two stars
    {"场景", {0x43, 0xA0, 0x47, 255}, 1, 1, true},     // the first card to play
    {"角色扮演", {0x8E, 0x5C, 0xC7, 255}, 0, 0, true},
    {"转盘", {0xFF, 0xB3, 0x00, 255}, 1, 1, false},    // a wheel with spins left
    {"单词", kPrimary, 0, 0, true},
    {"问答", {0x1F, 0xA2, 0xA0, 255}, 0, 0, true},     // translation
    {"钻石屋", {0x29, 0xB6, 0xF6, 255}, 0, 0, true},   // challenge
    {"商店", {0xE5, 0x39, 0x35, 255}, 1, 0, false},
    {"评测卡", {0x5C, 0x6B, 0xC0, 255}, 0, 0, true},   // ability
};

std::shared_ptr<engine::Texture> readPicture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = engine::Texture::create(1, 1);
  std::string error;
  EXPECT_TRUE(engine::ImageCodec::decode(bytes, *texture, &error)) << file << ": " << error;
  return texture;
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* partOfSpeechPage(PartOfSpeechType pos) {
  switch (pos) {
    case PartOfSpeechType::none: return "group";
    case PartOfSpeechType::n: return "n";
    case PartOfSpeechType::v: return "v";
    case PartOfSpeechType::adj: return "adj";
    case PartOfSpeechType::ad: return "ad";
    default: return static_cast<int>(pos) == 22 ? "group" : "other";
  }
}

class CourseMapPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    root().setContentScaleFactor(1920, 1080);
    openCanvas(1920, 1080);
    profile = ContentRecordJson::MapProfileFromText(readText(kFixtures / "six_units.json"));
  }

  /// The face the button shows: its child of the selected page.
  static gui::UIComponent* shownFace(ViewCom::UI_gkbtn& button) {
    gui::UIComponent* faces[] = {button.Word,  button.Sentence, button.QAndA,   button.Scene, button.Challeng,
                                 button.RolePlay, button.Store, button.Diamond, button.Test};
    gui::UIComponent* shown = nullptr;
    for (gui::UIComponent* f : faces)
      if (f && f->visible()) {
        EXPECT_EQ(shown, nullptr) << "one face per page";
        shown = f;
      }
    return shown;
  }

  /// A point of a face in its own design pixels, as drawn.
  engine::Color32 on(const gui::UIObject& face, float x, float y) {
    const glm::vec2 p = face.localToGlobal({x, y});
    return px(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  /// Pixels of the object's box within `tolerance` of `color`.
  int inked(const gui::UIObject& o, engine::Color32 color, float tolerance = 40) {
    const glm::vec2 p0 = o.localToGlobal({0, 0}), p1 = o.localToGlobal({o.width(), o.height()});
    int n = 0;
    for (int y = int(p0.y); y < int(p1.y); ++y)
      for (int x = int(p0.x); x < int(p1.x); ++x) n += colorDistance(px(x, y), color) < tolerance;
    return n;
  }

  MapProfile profile;
};

TEST_F(CourseMapPicture, FacesShowTheirKindStateStarsAndHighlightOverTheLandscape) {
  auto* map = ViewCom::UI_StartMapLearn::CreateInstance();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->GameMap && map->GameMap->BackGround && map->GameMap->Units && map->GameMap->GameSign);
  ASSERT_TRUE(map->GradeContext && map->Close && map->GiftTips && map->GiftTipsBtn);
  root().addChild(*map);
  map->GradeContext->setText("一年级上册");
  map->GiftTips->setVisible(true);

  // Tiles as the view lays them: one tile width apart after the margin, as high as the background.
  const float tileWidth = 1080;
  for (int t = 0; t < 2; ++t) {
    auto* tile = ViewCom::UI_BackgroundItem::CreateInstance();
    ASSERT_TRUE(tile && tile->Loader);
    tile->setXY(t * tileWidth + kMargin, 0);
    tile->setSize(tile->width(), map->GameMap->BackGround->height());
    tile->Loader->setTexture(gui::Texture::of(readPicture(kFixtures / "mapbg" / (profile.backgrounds[t] + ".png"))));
    map->GameMap->BackGround->addChild(*tile);
  }

  std::vector<ViewCom::UI_gkbtn*> buttons;
  for (std::size_t i = 0; i < std::size(kCards); ++i) {
    const MapNode& node = profile.nodes[i];
    const Shown& s = kCards[i];
    auto* button = ViewCom::UI_gkbtn::CreateInstance();
    ASSERT_TRUE(button && button->c1);
    button->setXY(node.pos.x * kScale + kMargin, node.pos.y * kScale);
    button->setScale(kScale, kScale);
    button->c1->setSelectedPage(s.page);
    gui::UIComponent* face = shownFace(*button);
    ASSERT_NE(face, nullptr) << s.page;
    face->getController("c1")->setSelectedIndex(s.face);
    face->getController("gm")->setSelectedIndex(s.gm);
    if (auto* word = dynamic_cast<const MapNodeContentWord*>(node.content.get()); word && button->Word) {
      button->Word->Title->setText(word->data.en);
      button->Word->Num->setText("");
      button->Word->CardType->PartOfSpeechType->setSelectedPage(partOfSpeechPage(word->data.pos));
      button->Word->CardType->Icon->Loader->setUrl(word->data.icon.empty() ? kNoPicture : kBee);
    }
    if (auto* phrase = dynamic_cast<const MapNodeContentPhrase*>(node.content.get()); phrase && button->Sentence) {
      button->Sentence->Title->setText(phrase->data.en);
      button->Sentence->Loader->setUrl(kBee);
    }
    map->GameMap->GameSign->addChild(*button);
    buttons.push_back(button);
  }

  std::vector<ViewCom::UI_Unit*> units;
  for (int u = 0; u < 2; ++u) {
    auto* unit = ViewCom::UI_Unit::CreateInstance();
    ASSERT_TRUE(unit && unit->c1);
    unit->setScale(kScale, kScale);
    unit->setXY(kMargin + profile.unitOffsets[u] * kScale - unit->width() * 0.5f * kScale, unit->y());
    unit->c1->setSelectedIndex(u);
    map->GameMap->Units->addChild(*unit);
    units.push_back(unit);
  }

  auto* burst = ViewCom::UI_xxx::CreateInstance();
  ASSERT_TRUE(burst && burst->a && burst->b);
  burst->setScale(2 * kScale, 2 * kScale);
  burst->setXY(buttons[kUnlocked]->x() - burst->width() * kScale * 0.5f,
               buttons[kUnlocked]->y() - burst->height() * kScale * 0.5f);
  map->GameMap->GameSign->addChild(*burst);

  frames(2);
  draw();
  ASSERT_EQ(renderer().fontError(), "");
  writePicture("course-map");

  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (i == kUnlocked) continue;
    const Shown& s = kCards[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + s.page);
    gui::UIComponent& face = *shownFace(*buttons[i]);
    const bool open = s.face > 0;
    EXPECT_LT(colorDistance(on(face, 58, 120), open ? s.badge : kLocked), 30) << "the badge";
    EXPECT_EQ(colorDistance(on(face, 178, 190), kQuiet) < 30, !open) << "the padlock";
    const int stars = open ? s.face - 1 : 0;
    const float centres[][2] = {{86, 28}, {140, 8}, {194, 28}};
    for (int k = 0; k < 3; ++k) {
      const engine::Color32 c = on(face, centres[k][0], centres[k][1]);
      EXPECT_EQ(colorDistance(c, kGold) < 40, k < stars) << "star " << k;
      if (s.stars && open && k >= stars) {
        EXPECT_LT(colorDistance(c, kWhite), 30) << "the empty slot " << k;
      }
    }
    // The glow shows beside the badge on both sides, where the landscape shows otherwise.
    const auto glowing = [](engine::Color32 c) { return c.r > 215 && c.g > 195 && c.b < 170; };
    const bool glow = glowing(on(face, 22, 120)) && glowing(on(face, 258, 120));
    EXPECT_EQ(glow, s.gm == 1) << "the highlight";
  }

  // A word card's English under its badge, its part of speech in the pill.
  ViewCom::UI_DanCibtn& word = *buttons[0]->Word;
  EXPECT_GE(inked(*word.Title, kText), 120) << "the English";
  const auto pos = dynamic_cast<const MapNodeContentWord&>(*profile.nodes[0].content).data.pos;
  EXPECT_EQ(word.CardType->PartOfSpeechType->selectedPage(), partOfSpeechPage(pos));
  EXPECT_GE(inked(*word.CardType->getChild(std::string("label_") + partOfSpeechPage(pos)), kWhite, 30), 40)
      << "the part of speech's label";
  EXPECT_GE(inked(*buttons[2]->Sentence->Title, kText), 120) << "the phrase";

  for (auto* unit : units) {
    EXPECT_GE(inked(*unit, kPrimary), 150) << "the unit's name";
    EXPECT_GT(unit->x(), 0);
  }
  EXPECT_GE(inked(*map->GradeContext, kText), 200) << "the grade's name";
  EXPECT_GE(inked(*map->Close, kPrimary), 200) << "Close's icon";
  EXPECT_GE(inked(*map->GiftTipsBtn, kPrimary), 300) << "the gift icon and ring";
  EXPECT_GE(inked(*map->GiftTips, kText), 300) << "the tips' text";
  EXPECT_GE(inked(*burst, {0xFF, 0xC1, 0x07, 255}), 100) << "the burst's sparks";
}

}  // namespace
