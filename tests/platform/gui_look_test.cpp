// How UI objects look, as package descriptions give it: text and title
// formats, pictures, tints and grids, shapes, overflow; which keys win
// between an item and the child that nests it; bad values keep the
// default; picture items and their files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/engine/ImageCodec.h"
#include "platform/gui/Pictures.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using gui::HAlign;
using gui::VAlign;

// Builds objects from one JSON package and compares the look kept on them with what the keys ask
// for, from text formats to tints, grids, shapes and overflow. SetUp adds the package, make()
// builds an object from one of its items, and the tests fetch children by name. Card gives usable
// values, while Broken repeats many of its children with unusable ones. The picture tests write
// PNG files to a temporary folder and point the shared assets root at it before any lookup;
// TearDown resets that root.
const json kLooks = json::parse(R"({
  "package": "Looks", "id": "look",
  "items": [
    { "id": "p1", "name": "Star", "kind": "picture", "file": "ui/pictures/star.png" },
    { "id": "p2", "name": "Ghost", "kind": "picture", "file": "ui/pictures/ghost.png" },
    { "id": "p3", "name": "Escape", "kind": "picture", "file": "../outside.png" },
    { "id": "b1", "name": "Tab", "kind": "button", "color": "#FF0000", "fontSize": 40, "overflow": "hidden" },
    { "id": "t1", "name": "Caption", "kind": "text", "color": "#00FF00", "bold": true },
    { "id": "c1", "name": "Card", "overflow": "scroll", "children": [
      { "name": "Title", "kind": "text", "color": "#11223344", "fontSize": 36, "align": "center bottom",
        "bold": true, "outline": "#FFFFFF" },
      { "name": "Input", "kind": "textinput", "align": "right" },
      { "name": "Rich", "kind": "richtext", "fontSize": 20.4, "align": "middle" },
      { "name": "Btn", "kind": "button", "color": "#0000FF", "align": "left" },
      { "name": "Nested", "src": "Tab", "fontSize": 50 },
      { "name": "NestedText", "src": "Caption", "bold": false },
      { "name": "Pic", "kind": "image", "url": "ui://lookp1", "tint": "#80808080", "grid": [1, 2, 3, 4] },
      { "name": "Load", "kind": "loader", "tint": "#FF00FF", "grid": [5, 5, 5, 5] },
      { "name": "Shape", "kind": "graph", "shape": "ellipse", "corner": 6, "fillColor": "#ABCDEF",
        "lineColor": "#123456", "lineSize": 3 },
      { "name": "Rows", "kind": "list", "overflow": "hidden" }
    ] },
    { "id": "c2", "name": "Broken", "children": [
      { "name": "Title", "kind": "text", "color": "red", "fontSize": -3, "align": "sideways", "bold": "yes",
        "outline": 5 },
      { "name": "Input", "kind": "textinput", "align": "left right top", "color": "#12345" },
      { "name": "Btn", "kind": "button", "fontSize": 0, "align": "" },
      { "name": "Pic", "kind": "image", "url": 7, "tint": "#GG0000", "grid": [1, 2, 3] },
      { "name": "Load", "kind": "loader", "grid": [1, -2, 3, 4] },
      { "name": "Shape", "kind": "graph", "shape": "star", "corner": -1, "lineSize": "thick",
        "fillColor": "#1234" },
      { "name": "Rows", "kind": "list", "overflow": "auto" }
    ] },
    { "id": "c3", "name": "UsesStar", "children": [ { "name": "Star", "src": "Star" } ] }
  ] })");

// Sets colour, size, both alignments, bold and outline explicitly, so an expected value does not
// lean on the TextFormat defaults for these. Without an outline argument the case expects a format
// that has none.
gui::TextFormat format(gui::Color color, int size, HAlign h, VAlign v, bool bold = false,
                       std::optional<gui::Color> outline = std::nullopt) {
  gui::TextFormat f;
  f.color = color;
  f.fontSize = size;
  f.align = h;
  f.verticalAlign = v;
  f.bold = bold;
  f.outline = outline;
  return f;
}

class GuiLookTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without the
    // package.
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kLooks, "looks fixture"), nullptr);
  }
  void TearDown() override {
    // The assets root is shared by the whole process. Resetting it here also covers a test that
    // stopped half way, since gtest still runs TearDown after a failed assertion.
    core::Paths::setAssetsRoot("");
    EngineTest::TearDown();
  }
  // Each call builds a new object, so what one case does to a child cannot reach the next. The
  // cast also takes button items such as Tab, because a button is a component here.
  gui::UIComponent& make(const char* item) {
    auto* made = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Looks", item));
    EXPECT_NE(made, nullptr) << item;
    return *made;
  }
  /// The format a text shows, or a button's title format.
  static gui::TextFormat formatOf(gui::UIObject* o) {
    // Buttons are tried first because they answer with their title format. Everything else must be
    // a text, text inputs and rich texts included: the reference cast throws std::bad_cast for
    // another kind, so the test fails instead of comparing something unrelated.
    if (auto* b = dynamic_cast<gui::UIButton*>(o)) return b->titleFormat();
    return dynamic_cast<gui::UIText&>(*o).textFormat();
  }
};

TEST_F(GuiLookTest, TextAndTitleFormatsComeFromTheItemThenTheChild) {
  const gui::Color black{0, 0, 0, 255}, red{255, 0, 0, 255};
  // The two starting points: a plain TextFormat for texts and defaultTitleFormat() for buttons.
  // Cases without a fontSize key take the size from here, so they still hold if a default size
  // changes.
  const gui::TextFormat text{}, title = gui::defaultTitleFormat();
  struct Case {
    const char* item;
    const char* child;
    gui::TextFormat expected;
  };
  // Eight hex digits give red, green, blue and alpha, so #11223344 ends in alpha 0x44; six digits
  // give alpha 255. A fontSize of 20.4 is kept as 20. Nested shows the merge: Tab gives red and
  // 40, the child gives only 50, so the result is red at 50. NestedText shows that an explicit
  // false also wins over the item's true.
  const Case cases[] = {
      {"Card", "Title", format({0x11, 0x22, 0x33, 0x44}, 36, HAlign::Center, VAlign::Bottom, true,
                               gui::Color{255, 255, 255, 255})},
      {"Card", "Input", format(black, text.fontSize, HAlign::Right, VAlign::Top)},
      {"Card", "Rich", format(black, 20, HAlign::Left, VAlign::Middle)},   // one word keeps the other direction
      {"Card", "Btn", format({0, 0, 255, 255}, title.fontSize, HAlign::Left, VAlign::Middle)},
      // A nested item keeps its own keys unless the child gives them.
      {"Card", "Nested", format(red, 50, HAlign::Center, VAlign::Middle)},
      {"Card", "NestedText", format({0, 255, 0, 255}, text.fontSize, HAlign::Left, VAlign::Top, false)},
      // Values of the wrong type or out of range keep the defaults.
      {"Broken", "Title", text},
      {"Broken", "Input", text},
      {"Broken", "Btn", title},
  };
  for (const Case& c : cases) {
    // Puts the item and child names into a failure message, since all cases share the same two
    // checks.
    SCOPED_TRACE(std::string(c.item) + "/" + c.child);
    gui::UIObject* child = make(c.item).getChild(c.child);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(formatOf(child), c.expected);
  }
  // Built directly, with no child entry on top, the item shows its own 40, where Nested got 50
  // from the same item.
  EXPECT_EQ(formatOf(&make("Tab")), format(red, 40, HAlign::Center, VAlign::Middle)) << "a button item's own keys";
}

TEST_F(GuiLookTest, PicturesShapesAndOverflowAreKeptOnTheObjects) {
  gui::UIComponent& card = make("Card");
  auto& pic = dynamic_cast<gui::UIImage&>(*card.getChild("Pic"));
  EXPECT_EQ(pic.url(), "ui://lookp1");
  EXPECT_EQ(pic.tint(), (gui::Color{0x80, 0x80, 0x80, 0x80}));
  EXPECT_EQ(pic.grid(), (gui::NineGrid{1, 2, 3, 4}));
  auto& load = dynamic_cast<gui::UILoader&>(*card.getChild("Load"));
  EXPECT_EQ(load.tint(), (gui::Color{255, 0, 255, 255}));
  EXPECT_EQ(load.grid(), (gui::NineGrid{5, 5, 5, 5}));
  // Starts from a default ShapeLook and sets just what the child's five keys give, so a field
  // without a key has to match its default.
  gui::ShapeLook ellipse;
  ellipse.shape = gui::ShapeKind::Ellipse;
  ellipse.corner = 6;
  ellipse.fillColor = {0xAB, 0xCD, 0xEF, 255};
  ellipse.lineColor = {0x12, 0x34, 0x56, 255};
  ellipse.lineSize = 3;
  EXPECT_EQ(dynamic_cast<gui::UIGraph&>(*card.getChild("Shape")).shape(), ellipse);
  EXPECT_EQ(card.overflow(), gui::Overflow::Scroll) << "a component item's own key";
  EXPECT_EQ(dynamic_cast<gui::UIComponent&>(*card.getChild("Rows")).overflow(), gui::Overflow::Hidden);
  EXPECT_EQ(dynamic_cast<gui::UIComponent&>(*card.getChild("Nested")).overflow(), gui::Overflow::Hidden)
      << "from the nested button item";

  gui::UIComponent& broken = make("Broken");
  // Each key here is unusable in its own way: the url is a number, the tint has letters that are
  // not hex digits, and the grid has three borders instead of four. The picture must look as if
  // the keys were absent, with a white tint and no grid.
  auto& plain = dynamic_cast<gui::UIImage&>(*broken.getChild("Pic"));
  EXPECT_EQ(plain.url(), "");
  EXPECT_EQ(plain.tint(), (gui::Color{255, 255, 255, 255}));
  EXPECT_TRUE(plain.grid().empty());
  // One negative border drops the whole grid: [1, -2, 3, 4] does not become a grid with that
  // border at zero.
  EXPECT_TRUE(dynamic_cast<gui::UILoader&>(*broken.getChild("Load")).grid().empty()) << "a negative border";
  // An unknown shape word, a negative corner, a line size given as text and a four-digit colour
  // together leave a default look. Short colour forms are therefore not accepted.
  EXPECT_EQ(dynamic_cast<gui::UIGraph&>(*broken.getChild("Shape")).shape(), gui::ShapeLook{});
  EXPECT_EQ(dynamic_cast<gui::UIComponent&>(*broken.getChild("Rows")).overflow(), gui::Overflow::Visible);
}

TEST_F(GuiLookTest, AnImageColourSetInCodeIsItsTint) {
  gui::UIComponent& card = make("Card");
  auto& pic = dynamic_cast<gui::UIImage&>(*card.getChild("Pic"));
  // 0x80 is 128, so each channel is 128 / 255, slightly more than 0.5. The division is written out
  // to give the value a byte tint converts to.
  EXPECT_EQ(pic.color(), (engine::Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f}))
      << "the package's tint, read as a colour";
  // Channels are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.8 gives
  // 204, 1.5 ends at 255 and -0.5 at 0.
  struct Case {
    engine::Color color;
    gui::Color tint;
  } cases[] = {
      {{1, 1, 1, 1}, {255, 255, 255, 255}},
      {{0.9f, 0.5f, 0.5f, 1}, {230, 128, 128, 255}},
      {{0.8f, 0, 0, 1}, {204, 0, 0, 255}},
      {{1.5f, -0.5f, 0.5f, 0.5f}, {255, 0, 128, 128}},   // drawn clamped
  };
  for (const Case& c : cases) {
    pic.setColor(c.color);
    // The colour must not be rebuilt from the byte tint: 0.9 would come back as 230 / 255, and 1.5
    // as 1.
    EXPECT_EQ(pic.color(), c.color) << "kept exactly as set";
    EXPECT_EQ(pic.tint(), c.tint) << c.color.r << " " << c.color.g << " " << c.color.b;
  }
}

TEST_F(GuiLookTest, PictureItemsResolveThroughThePackagesAndDecodeOnce) {
  TempFolder assets;
  // Width and height differ, and the marked pixel is in the last column and row, so swapped sizes
  // or flipped rows would show up in the checks.
  auto star = engine::Texture::create(3, 2);
  star->setPixel(2, 1, {10, 20, 30, 255});
  std::vector<std::uint8_t> png = engine::ImageCodec::encodePNG(*star);
  // The string is built from the whole byte range because PNG data contains zero bytes, which
  // would end a C string early.
  assets.write("ui/pictures/star.png", std::string(png.begin(), png.end()));
  core::Paths::setAssetsRoot(assets.path());

  auto picture = gui::Pictures::get("ui://lookp1");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->getPixel(2, 1), (engine::Color32{10, 20, 30, 255})) << "decoded pixels";
  EXPECT_EQ(gui::Pictures::get("ui://lookp1"), picture) << "decoded once, then kept";
}

TEST_F(GuiLookTest, MissingRefusedAndUnknownPicturesAreNullAndLoggedOnce) {
  TempFolder assets;
  auto dot = engine::Texture::create(1, 1);
  std::vector<std::uint8_t> png = engine::ImageCodec::encodePNG(*dot);
  assets.write("outside.png", std::string(png.begin(), png.end()));
  core::Paths::setAssetsRoot(assets / "game");   // "../outside.png" would be found from here

  // The second round asks for the same two pictures again, so the counts below can tell whether a
  // failure is remembered or logged at each request.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(gui::Pictures::get("ui://lookp2"), nullptr);
    EXPECT_EQ(gui::Pictures::get("ui://lookp3"), nullptr) << "the file is there, but outside assets";
  }
  std::size_t missing = 0, refused = 0;
  for (const auto& line : log.lines()) {
    // The comparison adds 0 or 1 per log line. After two rounds each total must be 1: 0 would mean
    // a silent failure, 2 a repeated message.
    missing += line.text.find("names a missing file 'ui/pictures/ghost.png'") != std::string::npos;
    refused += line.text.find("is refused") != std::string::npos;
  }
  EXPECT_EQ(missing, 1u);
  EXPECT_EQ(refused, 1u);

  EXPECT_EQ(gui::Pictures::get("ui://lookb1"), nullptr) << "a button is no picture";
  // A miss because the package is unknown must not be remembered like a missing file, or the
  // lookup after the package is added would never reach the item.
  EXPECT_EQ(gui::Pictures::get("ui://laterp1"), nullptr) << "no such package yet";
  ASSERT_NE(gui::UIPackage::addPackageFromJson(json::parse(R"({"package": "Later", "id": "later", "items": [
      {"id": "p1", "name": "Dot", "kind": "picture", "file": "../outside.png"}]})"), "later"), nullptr);
  // Item p3 has already logged "is refused", and that old line would satisfy the check below if it
  // stayed.
  log.clear();
  EXPECT_EQ(gui::Pictures::get("ui://laterp1"), nullptr);
  EXPECT_TRUE(log.containsPart("is refused")) << "looked up again once the package came";

  // Covers climbing out at the start and from the middle of a path, an absolute path, a backslash
  // and a drive letter. The last two are refused on each platform, as the test makes no
  // distinction.
  for (const char* file : {"../a.png", "ui/../../a.png", "/etc/a.png", "ui\\a.png", "C:/a.png", ""})
    EXPECT_FALSE(gui::Pictures::isSafeFile(file)) << file;
  // Two dots count only as a whole path part: the folder "..x" merely begins with them, so it is
  // accepted.
  for (const char* file : {"ui/pictures/a.png", "a.png", "ui/..x/a.png"}) EXPECT_TRUE(gui::Pictures::isSafeFile(file)) << file;
}

// A picture item serves Pictures lookups and is not a UI object, so creation gives null by name
// and by address alike. When a child refers to one, the parent is still built and simply lacks
// that child.
TEST_F(GuiLookTest, APictureMakesNoObject) {
  EXPECT_EQ(gui::UIPackage::createObject("Looks", "Star"), nullptr);
  EXPECT_EQ(gui::UIPackage::createObjectFromURL("ui://lookp1"), nullptr);
  EXPECT_TRUE(log.containsPart("is a picture"));
  EXPECT_EQ(make("UsesStar").numChildren(), 0) << "nested as a child, it is skipped";
}

}  // namespace
