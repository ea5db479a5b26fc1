// How a loader's picture sits in its box, as package descriptions give it:
// the alignment words and the fill mode of a loader item and of the
// children that are loaders or nest one; bad values keep what the loader has.

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/UIComponent.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

using gui::HAlign;
using gui::LoaderFill;
using gui::VAlign;

const nlohmann::json kLoaders = nlohmann::json::parse(R"({
  "package": "LoaderLooks", "id": "ldlk",
  "items": [
    { "id": "i1", "name": "Icon", "kind": "loader", "size": [40, 40], "align": "center", "fill": "scale" },
    { "id": "c1", "name": "Card", "children": [
      { "name": "Plain", "kind": "loader" },
      { "name": "Corner", "kind": "loader", "align": "right bottom", "fill": "none" },
      { "name": "Cover", "kind": "loader", "align": "middle", "fill": "scale-no-border" },
      { "name": "Nested", "src": "Icon", "align": "bottom", "fill": "scale-match-width" },
      { "name": "NestedAsIs", "src": "Icon" },
      { "name": "Sideways", "src": "Icon", "align": "sideways", "fill": "stretch" },
      { "name": "Numbers", "kind": "loader", "align": 3, "fill": 1 },
      { "name": "TooMany", "kind": "loader", "align": "left right top", "fill": "Scale" }
    ] }
  ] })");

class GuiLoaderLookTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kLoaders, "loader looks fixture"), nullptr);
  }
};

TEST_F(GuiLoaderLookTest, AlignmentAndFillComeFromTheItemThenTheChild) {
  struct Case {
    const char* child;
    HAlign align;
    VAlign verticalAlign;
    LoaderFill fill;
  };
  const Case cases[] = {
      {"Plain", HAlign::Left, VAlign::Top, LoaderFill::ScaleFree},   // stretched, as loaders always drew
      {"Corner", HAlign::Right, VAlign::Bottom, LoaderFill::None},
      {"Cover", HAlign::Left, VAlign::Middle, LoaderFill::ScaleNoBorder},   // one word keeps the other direction
      // The child's words win key by key; a word left out keeps the nested item's direction.
      {"Nested", HAlign::Center, VAlign::Bottom, LoaderFill::ScaleMatchWidth},
      {"NestedAsIs", HAlign::Center, VAlign::Top, LoaderFill::Scale},
      // Unknown words and values of the wrong type keep what the loader had.
      {"Sideways", HAlign::Center, VAlign::Top, LoaderFill::Scale},
      {"Numbers", HAlign::Left, VAlign::Top, LoaderFill::ScaleFree},
      {"TooMany", HAlign::Left, VAlign::Top, LoaderFill::ScaleFree},
  };
  auto* card = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("LoaderLooks", "Card"));
  ASSERT_NE(card, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    auto* loader = dynamic_cast<gui::UILoader*>(card->getChild(c.child));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->align(), c.align);
    EXPECT_EQ(loader->verticalAlign(), c.verticalAlign);
    EXPECT_EQ(loader->fill(), c.fill);
  }
  auto* icon = dynamic_cast<gui::UILoader*>(gui::UIPackage::createObject("LoaderLooks", "Icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->align(), HAlign::Center) << "a loader item's own keys";
  EXPECT_EQ(icon->fill(), LoaderFill::Scale);
}

}  // namespace
