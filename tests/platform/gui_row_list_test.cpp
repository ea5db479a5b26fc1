// Lists laid out in one row: the same rules as a column turned sideways.
// Set by code or by "layout": "row" in the package; a looping row goes
// round along x by code and by drag, clicks give real item indexes, an
// ordinary virtual row stops at its ends, and a column stays a column.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gui/UIList.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

const nlohmann::json kStrip = nlohmann::json::parse(R"({
  "package": "Strip", "id": "strp",
  "items": [
    { "id": "s1", "name": "Figure", "kind": "button", "size": [100, 300] },
    { "id": "s2", "name": "Chooser", "size": [350, 300], "children": [
      { "name": "Roles", "kind": "list", "xy": [0, 0], "size": [350, 300], "defaultItem": "ui://strps1",
        "layout": "row" } ] } ] })");

class GuiRowListTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kStrip, "strp"), nullptr);
  }
  /// A looping row of `count` items from the package: 350 wide, items 100 wide (five rows made).
  gui::UIList& strip(int count) {
    gui::UIObject* made = gui::UIPackage::createObject("Strip", "Chooser");
    EXPECT_NE(made, nullptr);
    auto* chooser = dynamic_cast<gui::UIComponent*>(made);
    gui::UIRoot::inst().addChild(*chooser);
    auto* list = dynamic_cast<gui::UIList*>(chooser->getChild("Roles"));
    EXPECT_NE(list, nullptr);
    list->setVirtualAndLoop();
    list->itemRenderer = [this](int index, gui::UIObject& row) { shown[&row] = index; };
    list->onClickItem().add(gui::EventHandler([this, list](gui::EventContext& c) {
      clicked = list->childIndexToItemIndex(list->getChildIndex(*std::any_cast<gui::UIObject*>(c.data)));
    }));
    list->setNumItems(count);
    return *list;
  }
  /// Items from the left edge rightwards, one per item width.
  std::vector<int> row(gui::UIList& list) {
    std::vector<int> items;
    for (float x = 50; x < 350; x += 100) {
      gui::UIObject* hit = gui::UIRoot::inst().hitTest({x, 150});
      items.push_back(hit && hit->parent() == &list ? shown[hit] : -1);
    }
    return items;
  }
  std::map<gui::UIObject*, int> shown;
  int clicked = -1;
};

TEST_F(GuiRowListTest, ALoopingRowGoesRoundAlongX) {
  gui::UIList& list = strip(10);
  ASSERT_EQ(list.layout(), gui::ListLayout::SingleRow) << "read from the package";
  EXPECT_EQ(list.numChildren(), 5) << "rows for the width: 3.5 round up, plus one";
  struct Case {
    float x;
    float keptX;
    std::vector<int> items;
  } cases[] = {
      {0, 0, {0, 1, 2}},
      {800, 800, {8, 9, 0}},     // past the last comes the first
      {1000, 0, {0, 1, 2}},      // one round
      {-100, 900, {9, 0, 1}},    // left of the first comes the last
      {12345, 345, {3, 4, 5}},   // many rounds
  };
  for (const auto& c : cases) {
    list.setScrollPosition({c.x, 0});
    EXPECT_FLOAT_EQ(list.scrollPosition().x, c.keptX) << c.x;
    EXPECT_FLOAT_EQ(list.scrollPosition().y, 0) << "nothing to scroll across the row";
    EXPECT_EQ(row(list), c.items) << c.x;
  }
  EXPECT_FLOAT_EQ(list.contentSize().x, 1000) << "one round";
}

TEST_F(GuiRowListTest, DragClickAndScrollToViewUseTheRow) {
  gui::UIList& list = strip(10);
  gui::UIRoot& root = gui::UIRoot::inst();
  root.touchBegin({340, 150});   // drag left by 1200: 200 into the second round
  for (float x = 340; x >= -860; x -= 50) root.touchMove({x, 150});
  root.touchEnd({-860, 150});
  EXPECT_FLOAT_EQ(list.scrollPosition().x, 200);
  EXPECT_EQ(row(list), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(clicked, -1) << "a drag gives no click";

  list.setScrollPosition({850, 0});   // 8 half hidden, 9, 0, 1
  root.tap({160, 150});
  EXPECT_EQ(clicked, 0) << "the item right of the last is the first";
  EXPECT_EQ(list.selectedIndex(), 0);

  list.scrollToView(2);   // just right of the view: a little on, not back a round
  EXPECT_FLOAT_EQ(list.scrollPosition().x, 950);
}

TEST_F(GuiRowListTest, AnOrdinaryVirtualRowStopsAtItsEndsAndAColumnStaysAColumn) {
  auto& rowList = addUIObject<gui::UIList>(0, 0, 350, 300);
  rowList.setDefaultItem("ui://strps1");
  rowList.setLayout(gui::ListLayout::SingleRow);
  rowList.setVirtual();
  rowList.setNumItems(10);
  rowList.setScrollPosition({5000, 0});
  EXPECT_FLOAT_EQ(rowList.scrollPosition().x, 650);
  EXPECT_FLOAT_EQ(rowList.getChildAt(0)->y(), 0);
  EXPECT_FLOAT_EQ(rowList.getChildAt(1)->x() - rowList.getChildAt(0)->x(), 100);

  // Turned sideways after its rows were made: placed again along x.
  auto& later = addUIObject<gui::UIList>(0, 400, 350, 300);
  later.setDefaultItem("ui://strps1");
  later.setVirtualAndLoop();
  later.setNumItems(10);
  EXPECT_EQ(later.numChildren(), 2) << "a column 300 high with rows of 300: one plus one";
  EXPECT_FLOAT_EQ(later.getChildAt(1)->y(), 300);
  later.setLayout(gui::ListLayout::SingleRow);
  EXPECT_EQ(later.numChildren(), 5);
  for (int i = 0; i < later.numChildren(); ++i) {
    EXPECT_FLOAT_EQ(later.getChildAt(i)->x(), 100.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(later.getChildAt(i)->y(), 0);
  }
}

}  // namespace
