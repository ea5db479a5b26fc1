// The top HUD over a stand-in for the card scene, with its score badge,
// ability-test popup, life bars, task bubble and the reward items drawn
// off screen: each member code fills, moves or fills up shows where the
// package puts it in the palette's colours (bars follow their values, the
// diamond fills from below), the texts code sets are legible, and what
// the HUD leaves free shows the scene. LOOKS_PICTURES=DIR writes the
// pictures there to be looked at; without it none are written.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/UIPackage.h"
#include "platform/gui/UIProgressBar.h"
#include "ViewComPictureTest.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};   // what the card scene stands in as
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kSecond{0x3D, 0x8B, 0xD9, 255};
constexpr engine::Color32 kTrack{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kLife{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kCoinPill{0xFF, 0xE9, 0xA8, 255};
constexpr engine::Color32 kDiamondPill{0xDC, 0xEB, 0xFA, 255};
constexpr engine::Color32 kGold{255, 200, 61, 255};          // the coin's face
constexpr engine::Color32 kGem{61, 139, 217, 255};           // the diamond's lower facet
constexpr engine::Color32 kGemTop{156, 200, 242, 255};       // the diamond's upper facet
constexpr engine::Color32 kDimmedScene{38, 56, 30, 255};     // the scene behind a popup's dim

/// A point of a member (a path of child names below the item; "" for the item), as fractions of its size.
struct Probe {
  std::string member;
  float fx, fy;
  engine::Color32 color;
  bool unlike = false;   // the point must not show this colour
};

struct Row {
  const char* item;
  std::vector<std::pair<std::string, std::string>> texts;   // member and the text code would set ("": its own)
  std::vector<Probe> probes;
  std::function<void(gui::UIObject&)> prepare = {};
};

gui::UIObject* member(gui::UIObject& item, const std::string& path) {
  gui::UIObject* at = &item;
  std::stringstream names(path);
  std::string name;
  while (at && std::getline(names, name, '/')) {
    auto* component = dynamic_cast<gui::UIComponent*>(at);
    at = component ? component->getChild(name) : nullptr;
  }
  return at;
}

template <class T>
T* as(gui::UIObject& item, const std::string& path) {
  return dynamic_cast<T*>(member(item, path));
}

void setBar(gui::UIObject& item, const std::string& path, double fraction) {
  auto* bar = as<gui::UIProgressBar>(item, path);
  ASSERT_NE(bar, nullptr) << path;
  bar->setValue(bar->min() + (bar->max() - bar->min()) * fraction);
}

const Row kRows[] = {
    // The top strip over the scene: counters, the card's progress at half, the monster at 60 %, a word card's title.
    {"Topui",
     {{"CoinNum", "1280"}, {"DiamondNum", "36"}, {"BigTitleEN", "apple"}, {"BigTitleCN", "苹果"},
      {"GradeContext/label", ""}},
     {{"card", 0.45f, 0.85f, kWhite},
      {"Back/bg", 0.1f, 0.5f, kWhite},
      {"Back/icon", 0.35f, 0.5f, kPrimary},
      {"LoaderBox", 0.5f, 0.5f, kTrack},
      {"CoinNumPill", 0.95f, 0.5f, kCoinPill},
      {"CoinIcon", 0.3f, 0.5f, kGold},
      {"DiamondNumPill", 0.95f, 0.5f, kDiamondPill},
      {"DiamondIcon", 0.5f, 0.6f, kGem},
      {"Progress", 0.25f, 0.5f, kPrimary},
      {"Progress", 0.75f, 0.5f, kTrack},
      {"EnemyLife", 0.3f, 0.5f, kLife},
      {"EnemyLife", 0.8f, 0.5f, kTrack},
      {"LifeNum/x1", 0.5f, 0.6f, kLife},
      {"LifeNum/x10", 0.5f, 0.6f, kLife},
      {"GiftCom/GiftCom/bg", 0.1f, 0.5f, kWhite},
      {"GiftCom/GiftCom/icon", 0.3f, 0.8f, kPrimary},
      // The rest of the screen is the scene's: the count-down, the level title and the fly points stay hidden.
      {"", 0.5f, 0.5f, kScene},
      {"", 0.5f, 0.9f, kScene},
      {"", 0.05f, 0.3f, kScene}},
     [](gui::UIObject& o) {
       setBar(o, "Progress", 0.5);
       setBar(o, "EnemyLife", 0.6);
     }},
    // The popups and items, each alone, shown as code would show them.
    {"测评弹窗",
     {{"title", ""}, {"WordLvLabel", ""}, {"WordLv/perfect", ""}, {"TransLv/notBad", ""}},
     {{"", 0.05f, 0.05f, kDimmedScene},
      {"card", 0.5f, 0.1f, kWhite},
      {"Freebtn", 0.1f, 0.5f, kPrimary},
      {"PhraseLv/track", 0.02f, 0.5f, kTrack}}},
    {"分数容器", {{"Score/Num", "Perfect"}, {"Score/nn", ""}}, {{"Score/card", 0.03f, 0.5f, kWhite}}},
    {"钻石mc",
     {},
     // Filled to half: the lower half of the diamond is solid, the upper one only its faded shell.
     {{"DiamondAni", 0.5f, 0.75f, kGem}, {"DiamondAni", 0.5f, 0.3f, kGemTop, true}, {"a1", 0.5f, 0.5f, kGold}},
     [](gui::UIObject& o) {
       auto* fill = as<gui::UIImage>(o, "DiamondAni");
       ASSERT_NE(fill, nullptr);
       fill->setFillAmount(0.5f);
     }},
    {"CoinGroup", {}, {{"d0", 0.3f, 0.5f, kGold}, {"", -0.2f, 0.5f, kScene}}},
    {"DiamondGroup", {}, {{"aa", 0.5f, 0.6f, kGem}, {"", -0.2f, 0.5f, kScene}}},
    {"lifemc", {}, {{"a0", 0.5f, 0.6f, kLife}, {"a1", 0.5f, 0.5f, kGold}}},
    {"钻石mc1", {}, {{"DiamondIcon", 0.5f, 0.6f, kGem}, {"a1", 0.5f, 0.5f, kGold}}},
    {"得金币", {{"Num", "+5"}}, {{"", 0.4f, 0.45f, kGold}}},
    {"得卡片", {{"Num", "+1"}}, {{"cardFace", 0.2f, 0.2f, kWhite}, {"cardFace", 0.02f, 0.5f, kSecond}}},
    {"TaskPop", {}, {{"Pop/card", 0.05f, 0.5f, kWhite}, {"Pop/LoaderBox", 0.5f, 0.5f, kTrack}}},
    {"LifeSelf",
     {{"label", ""}},
     {{"Blood", 0.3f, 0.5f, kSecond}, {"Blood", 0.8f, 0.5f, kTrack}},
     [](gui::UIObject& o) { setBar(o, "Blood", 0.6); }},
    {"LifeEnemy",
     {{"label", ""}},
     {{"Blood", 0.3f, 0.5f, kLife}, {"Blood", 0.8f, 0.5f, kTrack}},
     [](gui::UIObject& o) { setBar(o, "Blood", 0.6); }},
    // The bar that floats over an enemy of the course scene: no label, only the bar in its frame.
    {"LifeEnemy1",
     {},
     {{"Blood", 0.3f, 0.5f, kLife}, {"Blood", 0.8f, 0.5f, kTrack}},
     [](gui::UIObject& o) { setBar(o, "Blood", 0.6); }},
    {"倒计时", {{"label", ""}}, {{"ring", 0.5f, 0.05f, kPrimary}, {"card", 0.5f, 0.2f, kWhite}}},
    {"关卡txt", {{"Guanka/label", ""}}, {{"bg", 0.01f, 0.5f, kWhite}, {"Guanka/ribbon", 0.05f, 0.5f, kPrimary}}},
    {"Component4", {{"Title", "金币 x 20"}}, {{"card", 0.5f, 0.02f, kWhite}, {"GetBtn", 0.1f, 0.5f, kPrimary}}},
    // A red wash over the scene, deeper at the edges.
    {"BloodScreen", {}, {{"edgeTop", 0.5f, 0.5f, {164, 97, 63, 255}}, {"", 0.5f, 0.5f, {110, 130, 71, 255}}}},
};

float distance(engine::Color32 a, engine::Color32 b) { return colorDistance(a, b); }

class HudPictures : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
  }

  /// Makes the item on a canvas of its size (full-screen items) or with a margin of 20, over the scene.
  gui::UIObject* open(const char* item) {
    gui::UIObject* o = gui::UIPackage::createObject("ViewCom", item);
    if (!o) return nullptr;
    const bool full = o->width() >= 1080;
    const int w = full ? static_cast<int>(o->width()) : static_cast<int>(o->width()) + 40;
    const int h = full ? static_cast<int>(o->height()) : static_cast<int>(o->height()) + 40;
    root().setContentScaleFactor(w, h);
    openCanvas(w, h);
    rect(0, 0, static_cast<float>(w), static_cast<float>(h), kScene);
    root().addChild(*o);
    // Items placed by their centre (the flying ones) are put with their box at the margin too.
    const glm::vec2 corner = o->localToGlobal({0, 0}) - glm::vec2(o->x(), o->y());
    const float margin = full ? 0.0f : 20.0f;
    o->setXY(margin - corner.x, margin - corner.y);
    return o;
  }

  engine::Color32 at(int x, int y) const {
    const int w = m_picture->width, h = m_picture->height;
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    const std::uint8_t* p = m_picture->pixels.data() + (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  /// Pixels of the object's box within `within` of `color`.
  int near(const gui::UIObject& o, engine::Color32 color, float within) const {
    const glm::vec2 a = o.localToGlobal({0, 0}), b = o.localToGlobal({o.width(), o.height()});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) n += distance(at(x, y), color) < within;
    return n;
  }

  std::shared_ptr<engine::Texture> m_picture;
};

TEST_F(HudPictures, EachItemShowsItsMembersInThePaletteOverTheScene) {
  int index = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.item);
    ++index;
    gui::UIObject* item = open(row.item);
    ASSERT_NE(item, nullptr);
    for (const auto& [path, text] : row.texts) {
      auto* field = as<gui::UIText>(*item, path);
      ASSERT_NE(field, nullptr) << path;
      if (!text.empty()) field->setText(text);
    }
    if (row.prepare) row.prepare(*item);
    frames(1);
    draw();
    m_picture = canvas().capture();
    writePicture(std::to_string(index) + "-ViewCom-" + row.item);
    ASSERT_EQ(renderer().fontError(), "");

    for (const Probe& p : row.probes) {
      gui::UIObject* o = p.member.empty() ? item : member(*item, p.member);
      ASSERT_NE(o, nullptr) << p.member;
      const glm::vec2 point = o->localToGlobal({p.fx * o->width(), p.fy * o->height()});
      const engine::Color32 seen = at(static_cast<int>(point.x), static_cast<int>(point.y));
      const std::string where = (p.member.empty() ? std::string("the item") : p.member) + " at (" +
                                std::to_string(p.fx) + ", " + std::to_string(p.fy) + ")";
      if (p.unlike) {
        EXPECT_GE(distance(seen, p.color), 40) << where << " shows " << seen;
      } else {
        EXPECT_LT(distance(seen, p.color), 40) << where << " shows " << seen << ", not " << p.color;
      }
    }
    for (const auto& [path, text] : row.texts) {
      const auto* field = as<gui::UIText>(*item, path);
      const int area = static_cast<int>(field->width() * field->height());
      const int ink = near(*field, field->textFormat().color, 40);
      EXPECT_GE(ink, 15) << path << " shows no glyphs of \"" << field->text() << "\"";
      EXPECT_LT(ink, area * 9 / 10) << path << " lies on its own colour";
    }
    item->dispose();
    frames(1);
  }
}

}  // namespace
