// Looping virtual lists: past the last item comes the first, both ways,
// by code, drag and wheel; the renderer, clicks, selection and the index
// conversions see real item indexes; a list taller than one round repeats
// items; no items, no rows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gui/UIButton.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

const nlohmann::json kFigures = nlohmann::json::parse(R"({
  "package": "Figures", "id": "figs",
  "items": [ { "id": "f1", "name": "Figure", "kind": "button", "size": [300, 100] } ] })");

class GuiLoopListTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kFigures, "figs"), nullptr);
  }
  /// 300 x 350 at the top-left, rows of 100: five rows are made (3.5 round up, plus one).
  gui::UIList& strip(int count) {
    auto& list = addUIObject<gui::UIList>(0, 0, 300, 350);
    list.setDefaultItem("ui://figsf1");
    list.setVirtualAndLoop();
    list.itemRenderer = [this](int index, gui::UIObject& row) {
      rendered.push_back(index);
      shown[&row] = index;
    };
    list.onClickItem().add(gui::EventHandler([this, &list](gui::EventContext& c) {
      clicked = list.childIndexToItemIndex(list.getChildIndex(*std::any_cast<gui::UIObject*>(c.data)));
    }));
    list.setNumItems(count);
    return list;
  }
  /// The item the renderer last gave the row under a stage point, -1 for none.
  int itemAt(gui::UIList& list, glm::vec2 at) {
    gui::UIObject* hit = root().hitTest(at);
    if (!hit || hit->parent() != &list) return -1;
    EXPECT_EQ(shown[hit], list.childIndexToItemIndex(list.getChildIndex(*hit))) << "the renderer and the list agree";
    return shown[hit];
  }
  /// Items from the top of the list down, one per row height.
  std::vector<int> column(gui::UIList& list) {
    std::vector<int> items;
    for (float y = 50; y < 350; y += 100) items.push_back(itemAt(list, {150, y}));
    return items;
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  std::vector<int> rendered;
  std::map<gui::UIObject*, int> shown;
  int clicked = -1;
};

TEST_F(GuiLoopListTest, ScrollingByCodeGoesRoundBothWays) {
  gui::UIList& list = strip(10);
  ASSERT_TRUE(list.isLooping());
  EXPECT_EQ(list.numChildren(), 5);
  struct Case {
    float y;
    float keptY;
    std::vector<int> items;
  } cases[] = {
      {0, 0, {0, 1, 2}},
      {800, 800, {8, 9, 0}},              // past the last comes the first
      {950, 950, {0, 1, 2}},              // the last cut in half at the top, the first below it
      {1000, 0, {0, 1, 2}},               // one round: back where it began
      {-100, 900, {9, 0, 1}},             // up from the first comes the last
      {-2150, 850, {9, 0, 1}},            // many rounds up
      {123456, 456, {5, 6, 7}},           // many rounds down
  };
  for (const auto& c : cases) {
    list.setScrollPosition({0, c.y});
    EXPECT_FLOAT_EQ(list.scrollPosition().y, c.keptY) << c.y;
    EXPECT_EQ(column(list), c.items) << c.y;
    for (int i = 0; i < list.numChildren(); ++i) {
      int item = list.childIndexToItemIndex(i);
      EXPECT_TRUE(item >= 0 && item < 10) << c.y << ": row " << i << " shows " << item;
    }
  }
  list.setScrollPosition({0, std::numeric_limits<float>::quiet_NaN()});
  list.setScrollPosition({0, std::numeric_limits<float>::infinity()});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 456) << "a position that is no number keeps the current one";
}

TEST_F(GuiLoopListTest, ADragAndTheWheelGoOnPastEitherEnd) {
  gui::UIList& list = strip(10);
  // Drag up by 1200: rows 0..11 pass, the view stands 200 into the second round.
  root().touchBegin({150, 340});
  for (float y = 340; y >= -860; y -= 50) root().touchMove({150, y});
  root().touchEnd({150, -860});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 200);
  EXPECT_EQ(column(list), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(clicked, -1) << "a drag gives no click";

  for (int i = 0; i < 5; ++i) root().scrollWheel({150, 100}, -60);   // up 300: past the first
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 900);
  EXPECT_EQ(column(list), (std::vector<int>{9, 0, 1}));
}

TEST_F(GuiLoopListTest, ClicksSelectionAndIndexesAreRealItemIndexes) {
  gui::UIList& list = strip(10);
  list.setScrollPosition({0, 850});   // 8 half hidden, 9, 0, 1
  root().tap({150, 160});
  EXPECT_EQ(clicked, 0) << "the row after the last is the first item";
  EXPECT_EQ(list.selectedIndex(), 0);
  auto selected = [&](int child) { return dynamic_cast<gui::UIButton*>(list.getChildAt(child))->selected(); };
  int zero = list.itemIndexToChildIndex(0);
  ASSERT_GE(zero, 0);
  EXPECT_TRUE(selected(zero));
  EXPECT_EQ(list.itemIndexToChildIndex(9), zero - 1);
  EXPECT_EQ(list.itemIndexToChildIndex(5), -1) << "not in view";
  EXPECT_EQ(list.itemIndexToChildIndex(10), -1) << "no such item";

  list.setSelectedIndex(9);
  EXPECT_TRUE(selected(list.itemIndexToChildIndex(9)));
  EXPECT_FALSE(selected(zero));
  list.setSelectedIndex(10);
  EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(GuiLoopListTest, ScrollToViewTakesTheNearestPlaceOfTheItem) {
  gui::UIList& list = strip(10);
  struct Case {
    float from;
    int item;
    float to;
  } cases[] = {
      {850, 1, 850},   // shown whole already (after the last)
      {850, 2, 950},   // just below: down a little, not back a round
      {50, 9, 900},    // just above the first
      {0, 5, 250},     // the ordinary case
  };
  for (const auto& c : cases) {
    list.setScrollPosition({0, c.from});
    list.scrollToView(c.item);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, c.to) << c.from << " to item " << c.item;
  }
}

TEST_F(GuiLoopListTest, FewItemsRepeatDownATallListAndNoItemsShowNothing) {
  gui::UIList& list = strip(3);
  EXPECT_EQ(list.numChildren(), 5) << "rows for the height, not for the items";
  EXPECT_EQ(column(list), (std::vector<int>{0, 1, 2}));
  list.setScrollPosition({0, 150});
  EXPECT_EQ(column(list), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(itemAt(list, {150, 320}), 1);

  list.setScrollPosition({0, 250});
  list.setNumItems(2);   // a shorter round: the position is taken round it
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 50);
  EXPECT_EQ(column(list), (std::vector<int>{1, 0, 1}));

  rendered.clear();
  list.setNumItems(0);
  EXPECT_EQ(list.numChildren(), 0);
  EXPECT_TRUE(rendered.empty());
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0);
  list.setScrollPosition({0, 500});
  root().scrollWheel({150, 100}, 60);
  EXPECT_EQ(list.numChildren(), 0);
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0);

  list.setNumItems(4);
  EXPECT_EQ(column(list), (std::vector<int>{0, 1, 2}));
}

TEST_F(GuiLoopListTest, AnOrdinaryVirtualListStillStopsAtItsEnds) {
  auto& list = addUIObject<gui::UIList>(0, 0, 300, 350);
  list.setDefaultItem("ui://figsf1");
  list.setVirtual();
  list.setNumItems(10);
  EXPECT_FALSE(list.isLooping());
  list.setScrollPosition({0, 5000});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 650);
  list.setScrollPosition({0, -100});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0);
}

}  // namespace
