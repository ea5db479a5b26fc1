// The speech-attack overlays, the telescope, the flying mascot, the
// dialogue bubble, the volume ripple and the insects drawn off screen over
// a stand-in for the 3D scene: each member code fills or moves shows where
// the package puts it, in the palette's colours (bars follow their
// values), the texts code sets are legible, and what the overlays leave
// free shows the scene below. LOOKS_PICTURES=DIR writes the pictures there
// to be looked at; without it none are written.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/UIPackage.h"
#include "platform/gui/UIProgressBar.h"
#include "ViewComPictureTest.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};   // what the 3D scene stands in as
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kSecond{0x3D, 0x8B, 0xD9, 255};
constexpr engine::Color32 kTrack{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kLife{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kDark{0x1E, 0x1A, 0x17, 255};

/// A point of a member (a path of child names below the item; "" for the item), as fractions of its size.
struct Probe {
  std::string member;
  float fx, fy;
  engine::Color32 color;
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

// The three overlays share a design: the bars at 60 and half, so both their fill and their track show.
Row overlayRow(const char* item) {
  return {item,
          {{"EnergyGroup/Word", "cat"}, {"EnergyGroup/Sentence", "It's a black cat."}, {"lifeLabel", ""}},
          {{"Life", 0.3f, 0.5f, kLife},
           {"Life", 0.8f, 0.5f, kTrack},
           {"Times", 0.25f, 0.5f, kSecond},
           {"Times", 0.75f, 0.5f, kTrack},
           {"VoiceWare/wave2", 0.5f, 0.5f, kPrimary},
           {"VoiceWare/bg", 0.5f, 0.1f, kWhite},
           {"EnergyGroup/Energy/core", 0.5f, 0.75f, kPrimary},
           {"EnergyGroup/card", 0.02f, 0.5f, kWhite},
           {"", 0.5f, 0.4f, kScene}},
          [](gui::UIObject& o) {
            auto* life = as<gui::UIProgressBar>(o, "Life");
            auto* times = as<gui::UIProgressBar>(o, "Times");
            ASSERT_TRUE(life && times);
            life->setValue(60);
            times->setValue(times->max() / 2);
          }};
}

const Row kRows[] = {
    overlayRow("Parachute"),
    overlayRow("Railing"),
    overlayRow("ShootMonster"),
    // A dark ground with a round lens in the middle, through which the scene shows.
    {"Telescope",
     {},
     {{"", 0.03f, 0.03f, kDark}, {"", 0.97f, 0.97f, kDark}, {"", 0.5f, 800.0f / 1920, kScene}, {"rim", 0.5f, 0.013f, kText}}},
    {"BirdDGAni",
     {{"Title/Com/Title", "前方发现破坏兽!"}},
     {{"Bird", 0.5f, 0.5f, kTrack}, {"Ware/w1", 0.5f, 0.5f, kPrimary}, {"Title/card", 0.02f, 0.5f, kWhite}}},
    {"DialoguePop",
     {{"Content", "真棒！现在我们开始一起寻找宝贝吧！"}},
     {{"card", 0.03f, 0.5f, kWhite}, {"", 0.5f, 208.0f / 230, kWhite}, {"", 0.03f, 0.97f, kScene}}},
    // The ripple is white; code colours it by loudness (here the pink of a half-loud voice).
    {"SoundWare",
     {},
     {{"", 0.5f, 0.06f, {230, 128, 128, 255}}, {"", 0.5f, 0.5f, kScene}},
     [](gui::UIObject& o) {
       auto* ring = dynamic_cast<gui::UIImage*>(&o);
       ASSERT_NE(ring, nullptr);
       ring->setColor({0.9f, 0.5f, 0.5f, 1});
     }},
    {"InsectFly1", {}, {{"", 0.5f, 0.6f, {255, 200, 61, 255}}, {"", 0.05f, 0.95f, kScene}}},
    {"InsectFly0", {}, {{"", 0.35f, 0.8f, {229, 57, 53, 255}}, {"", 0.05f, 0.95f, kScene}}},
    {"InsectFly6", {}, {{"", 0.5f, 0.6f, {61, 139, 217, 255}}, {"", 0.05f, 0.05f, kScene}}},
};

float distance(engine::Color32 a, engine::Color32 b) { return colorDistance(a, b); }

class OverlayPictures : public ViewComPictureTest {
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
    o->setXY(full ? 0.0f : 20.0f, full ? 0.0f : 20.0f);
    root().addChild(*o);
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

TEST_F(OverlayPictures, EachItemShowsItsMembersInThePaletteOverTheScene) {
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
      EXPECT_LT(distance(seen, p.color), 40) << (p.member.empty() ? "the item" : p.member) << " at (" << p.fx << ", "
                                             << p.fy << ") shows " << seen << ", not " << p.color;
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
