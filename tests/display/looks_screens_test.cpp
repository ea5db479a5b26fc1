// Every full-screen item and popup of ViewCom and TestUI drawn off screen at
// the design size, as the package describes it: something is drawn, every
// button shows its background (or its title or icon) at its centre, every
// text with text has legible glyph pixels in its box, and no two buttons or
// texts overlap unless the package puts them on one place on purpose;
// titles fit on one line, and a tap on a button's centre reaches it (what
// the look adds takes no touches).
// Empty texts get a sample and lists a few rows first, so that what code
// fills in later is judged too. LOOKS_PICTURES=DIR writes the pictures there
// to be looked at; without it none are written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Config.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIPackage.h"
#include "platform/render/TextCache.h"
#include "RenderFixture.h"
#include "ui/TestUI/TestUIBinder.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

struct Screen {
  const char* package;
  const char* item;
  bool landscape = false;
  /// Members on one place that code shows one at a time, in drawing order: the last one is the one seen.
  std::vector<std::vector<std::string>> alternatives = {};
  /// Subtrees the package lays over others on purpose (the first over the second).
  std::vector<std::pair<std::string, std::string>> overlays = {};
  /// Subtrees drawn under a dimmed overlay: their pixels are not judged.
  std::vector<std::string> covered = {};
  /// Buttons without a look of their own (touch areas over what lies below).
  std::vector<std::string> hotAreas = {};
};

const std::vector<std::vector<std::string>> kPhoneBinding = {
    {"DonePhoneBtn", "LoginBtn"},
    {"PhoneNumTxt", "PhoneNum"},
    {"GetVerifyCodeBtn", "ReGetVerifyCodeBtn", "CountNumTxt"}};

const Screen kScreens[] = {
    {"ViewCom", "Login"},
    {"ViewCom", "服务协议隐私政策", false, {{"ClosePrivacy", "CloseService1"}}},
    {"ViewCom", "Register", false, {{"VerificationBtn", "ReFetch", "CountNum"}}},
    {"ViewCom", "BindPhone", false, kPhoneBinding},
    {"ViewCom", "BindPhoneOtherLogin", false, kPhoneBinding},
    {"ViewCom", "InputUerInfo", false, {{"FinallyDone", "Done"}}, {{"SelectCity", "City"}}, {}, {"SelectCity"}},
    {"ViewCom", "SelectCityPopup"},
    {"ViewCom", "ScanCode"},
    {"ViewCom", "VersionPopup"},
    {"ViewCom", "UpdateResPopup"},
    {"ViewCom", "网络连接失败"},
    {"ViewCom", "Toast"},
    {"ViewCom", "SceneLoading"},
    {"ViewCom", "NeverEndLoading"},
    {"ViewCom", "apkDownload"},
    {"ViewCom", "loading"},
    {"ViewCom", "Startup"},
    {"ViewCom", "DisableScreen"},
    {"ViewCom", "ComboBox1_popup"},
    {"ViewCom", "Alert"},
    {"ViewCom", "AlertS"},
    {"ViewCom", "ExitPopup"},
    {"ViewCom", "ts弹窗"},
    {"ViewCom", "休息时间"},
    {"ViewCom", "新用户限时活动"},
    {"ViewCom", "AdvertisementPopup"},
    {"ViewCom", "Map"},
    // The message detail and the touch area that closes it lie over the list and its close button.
    {"ViewCom", "Message", false, {}, {{"MsgDetail", "Messages"}}, {"Messages", "Close"}},
    {"ViewCom", "消息详情"},
    {"ViewCom", "PluginImage", true},
    {"ViewCom", "PluginCom", true},
    {"TestUI", "ContextTest"},
};

struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return !(x1 > x0 && y1 > y0); }
  float area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
  Rect operator&(const Rect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

/// A button or text as it shows: its path of names below the screen, its box and what of it is not clipped.
struct Shown {
  const gui::UIObject* object = nullptr;
  std::string path;
  Rect box, visible;
  bool whole() const { return visible.area() >= box.area() - 0.5f; }
};

bool isText(const gui::UIObject& o) {
  return o.kind() == gui::ObjectKind::Text || o.kind() == gui::ObjectKind::RichText ||
         o.kind() == gui::ObjectKind::TextInput;
}

Rect boxOf(const gui::UIObject& o) {
  glm::vec2 a = o.localToGlobal({0, 0}), b = o.localToGlobal({o.width(), o.height()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void collect(const gui::UIObject& o, const std::string& path, Rect clip, std::vector<Shown>& out) {
  if (!o.visible() || !(o.alpha() > 0)) return;
  const Rect box = boxOf(o);
  if (o.kind() == gui::ObjectKind::Button || isText(o)) out.push_back({&o, path, box, box & clip});
  const auto* component = dynamic_cast<const gui::UIComponent*>(&o);
  if (!component) return;
  if (component->overflow() != gui::Overflow::Visible) clip = clip & box;
  for (const gui::UIObject* child : component->children())
    collect(*child, path.empty() ? child->name() : path + "/" + child->name(), clip, out);
}

bool under(const std::string& path, const std::string& subtree) {
  return path == subtree || path.rfind(subtree + "/", 0) == 0;
}

bool isAncestor(const gui::UIObject* a, const gui::UIObject* b) {
  for (const gui::UIObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

/// Distance in RGB from `c` to the nearest colour between `a` and `b` (their blends, as antialiasing makes).
float distanceToBlend(engine::Color32 c, engine::Color32 a, engine::Color32 b) {
  const float d[3] = {float(b.r - a.r), float(b.g - a.g), float(b.b - a.b)};
  const float p[3] = {float(c.r - a.r), float(c.g - a.g), float(c.b - a.b)};
  const float len = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const float t = len > 0 ? std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / len, 0.0f, 1.0f) : 0.0f;
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += (p[i] - t * d[i]) * (p[i] - t * d[i]);
  return std::sqrt(sum);
}

float distance(engine::Color32 a, engine::Color32 b) { return distanceToBlend(a, b, b); }

class LooksTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/Fonts"), nullptr);
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ASSERT_NE(gui::UIPackage::addPackage("UI/TestUI"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    TestUI::TestUIBinder::BindAll();
    if (const char* folder = std::getenv("LOOKS_PICTURES")) {
      m_pictures = folder;
      std::filesystem::create_directories(m_pictures);
    }
  }

  /// Creates the screen's item on the root at the design size, full screen or centred.
  gui::UIObject* open(const Screen& s) {
    const int w = s.landscape ? 1920 : 1080, h = s.landscape ? 1080 : 1920;
    root().setContentScaleFactor(w, h);
    openCanvas(w, h);
    gui::UIObject* o = gui::UIPackage::createObject(s.package, s.item);
    if (!o) return nullptr;
    if (o->pivotAsAnchor())
      o->setXY(w / 2.0f, h / 2.0f);
    else
      o->setXY(std::round((w - o->width()) / 2), std::round((h - o->height()) / 2));
    root().addChild(*o);
    return o;
  }

  /// A sample that fits a box of this width at the package's sizes.
  static std::string sample(float width) { return width < 200 ? "12" : width < 320 ? "示例 Text" : "示例文字 Sample"; }

  /// Gives lists a few rows, empty progress a value, and empty texts and the titles code sets a sample, except
  /// members another one hides.
  static void fill(gui::UIObject& o, const std::set<const gui::UIObject*>& hidden) {
    auto* component = dynamic_cast<gui::UIComponent*>(&o);
    if (auto* list = dynamic_cast<gui::UIList*>(&o); list && !list->defaultItem().empty()) list->setNumItems(3);
    if (auto* text = dynamic_cast<gui::UIText*>(&o); text && text->text().empty() && !hidden.count(&o))
      text->setText(o.kind() == gui::ObjectKind::TextInput ? "13800138000" : sample(o.width()));
    if (auto* image = dynamic_cast<gui::UIImage*>(&o); image && image->fillMethod() != "none" && image->fillAmount() == 0)
      image->setFillAmount(0.5f);   // a progress bar half way
    // A wide button holding only its background, without a title, gets its title from code.
    if (auto* button = dynamic_cast<gui::UIButton*>(&o); button && button->title().empty() && !hidden.count(&o) &&
                                                          o.width() >= 200 && button->numChildren() == 1 &&
                                                          button->getChild("bg"))
      button->setTitle(sample(o.width()));
    if (component)
      for (gui::UIObject* child : component->children()) fill(*child, hidden);
  }

  std::string picturePath(const Screen& s, int index) const {
    return m_pictures + "/" + std::to_string(index) + "-" + s.package + "-" + s.item + ".png";
  }

  /// Keeps the drawn pixels for reading (reading the canvas pixel by pixel is slow).
  void keep() { m_picture = canvas().capture(); }
  engine::Color32 at(int x, int y) const {
    const int w = m_picture->width, h = m_picture->height;
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    const std::uint8_t* p = m_picture->pixels.data() + (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;   // rows bottom first
    return {p[0], p[1], p[2], p[3]};
  }

  /// Pixels of the rectangle near `color`.
  int near(const Rect& r, engine::Color32 color, float within) const {
    int n = 0;
    for (int y = static_cast<int>(std::ceil(r.y0)); y < static_cast<int>(r.y1); ++y)
      for (int x = static_cast<int>(std::ceil(r.x0)); x < static_cast<int>(r.x1); ++x)
        if (distance(at(x, y), color) < within) ++n;
    return n;
  }

  /// Whether a text in `color` shows in the box: enough pixels of its colour, and not the whole box.
  void expectGlyphs(const Shown& e, const std::string& text, engine::Color32 color) const {
    const int area = static_cast<int>(e.box.area());
    const int ink = near(e.box, color, 40);
    EXPECT_GE(ink, 15) << e.path << " shows no glyphs of \"" << text << "\"";
    EXPECT_LT(ink, area * 9 / 10) << e.path << " lies on its own colour";
  }

  std::string m_pictures;   // where pictures go; "" for nowhere
  std::shared_ptr<engine::Texture> m_picture;
};

TEST_F(LooksTest, EveryScreenIsDrawnLegiblyWithoutOverlaps) {
  const std::string font = core::Config::text("GAME_FONT", "font", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  int index = 0;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(std::string(s.package) + "/" + s.item);
    ++index;
    gui::UIObject* screen = open(s);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(dynamic_cast<gui::UIComponent*>(screen), nullptr);
    // Measures titles as the renderer draws them: one pixel per design point.
    render::TextCache texts(canvas().renderer(), font);
    ASSERT_EQ(texts.error(), "");

    // Alternatives: every member but the last is hidden by it.
    std::set<std::string> hiddenPaths;
    std::vector<Shown> before;
    collect(*screen, "", {0, 0, root().width(), root().height()}, before);
    for (const auto& group : s.alternatives) {
      for (const auto& name : group) {
        bool found = false;
        for (const Shown& e : before) found = found || e.path == name;
        EXPECT_TRUE(found) << "no member " << name;
      }
      hiddenPaths.insert(group.begin(), group.end() - 1);
    }
    std::set<const gui::UIObject*> hidden;
    for (const Shown& e : before)
      for (const auto& h : hiddenPaths)
        if (under(e.path, h)) hidden.insert(e.object);
    fill(*screen, hidden);
    frames(1);

    renderer().draw(root());
    keep();
    std::string error;
    if (!m_pictures.empty()) {
      EXPECT_TRUE(canvas().writePNG(picturePath(s, index), error)) << error;
    }
    ASSERT_EQ(renderer().fontError(), "");

    const Rect whole = boxOf(*screen) & Rect{0, 0, root().width(), root().height()};
    int drawn = 0;
    for (int y = static_cast<int>(whole.y0); y < static_cast<int>(whole.y1); y += 4)
      for (int x = static_cast<int>(whole.x0); x < static_cast<int>(whole.x1); x += 4) drawn += !(at(x, y) == kBlack);
    EXPECT_GT(drawn * 16, whole.area() / 100) << "nothing drawn";

    std::vector<Shown> shown;
    collect(*screen, "", {0, 0, root().width(), root().height()}, shown);
    auto judged = [&](const Shown& e) {
      if (hidden.count(e.object) || !e.whole()) return false;
      for (const auto& c : s.covered)
        if (under(e.path, c)) return false;
      return true;
    };
    for (const Shown& e : shown) {
      if (!judged(e)) continue;
      if (e.object->kind() == gui::ObjectKind::Button) {
        const auto& button = static_cast<const gui::UIButton&>(*e.object);
        const auto* bg = dynamic_cast<const gui::UIGraph*>(button.getChild("bg"));
        if (!bg) {
          EXPECT_TRUE(std::count(s.hotAreas.begin(), s.hotAreas.end(), e.path)) << e.path << " has no background";
          continue;
        }
        // The centre shows the background, or blends of it with the title or an icon.
        std::vector<engine::Color32> inks;
        if (!button.title().empty()) inks.push_back(button.titleFormat().color);
        for (const gui::UIObject* child : button.children())
          if (auto* icon = dynamic_cast<const gui::UIImage*>(child)) inks.push_back(icon->tint());
        const engine::Color32 fill = bg->shape().fillColor;
        const engine::Color32 centre = at(static_cast<int>((e.box.x0 + e.box.x1) / 2), static_cast<int>((e.box.y0 + e.box.y1) / 2));
        bool ok = distance(centre, fill) < 4;
        for (engine::Color32 ink : inks) ok = ok || distanceToBlend(centre, fill, ink) < 12;
        EXPECT_TRUE(ok) << e.path << ": centre " << centre << ", background " << fill;
        if (!button.title().empty()) {
          expectGlyphs(e, button.title(), button.titleFormat().color);
          const gui::TextFormat& f = button.titleFormat();
          const float padding = std::min(16.0f, button.height() / 4);
          EXPECT_LE(texts.measure(button.title(), f.fontSize, f.bold), button.width() - 2 * padding)
              << e.path << ": the title \"" << button.title() << "\" does not fit on one line";
        }
        const gui::UIObject* hit = root().hitTest({(e.box.x0 + e.box.x1) / 2, (e.box.y0 + e.box.y1) / 2});
        EXPECT_TRUE(hit == &button || (hit && isAncestor(&button, hit)))
            << e.path << ": a tap on its centre reaches " << (hit ? hit->name() : "nothing");
      } else {
        const auto& text = static_cast<const gui::UIText&>(*e.object);
        if (!text.text().empty()) expectGlyphs(e, text.text(), text.textFormat().color);
      }
    }

    auto allowed = [&](const Shown& a, const Shown& b) {
      for (const auto& group : s.alternatives) {
        bool inA = false, inB = false;
        for (const auto& name : group) {
          inA = inA || under(a.path, name);
          inB = inB || under(b.path, name);
        }
        if (inA && inB) return true;
      }
      for (const auto& [over, below] : s.overlays)
        if ((under(a.path, over) && under(b.path, below)) || (under(b.path, over) && under(a.path, below))) return true;
      return false;
    };
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const Shown &a = shown[i], &b = shown[j];
        if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object) || allowed(a, b)) continue;
        EXPECT_LE((a.visible & b.visible).area(), 1.0f) << a.path << " overlaps " << b.path;
      }

    screen->dispose();
    frames(1);
  }
}

}  // namespace
