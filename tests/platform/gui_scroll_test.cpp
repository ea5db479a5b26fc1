// Scrolling: virtual lists follow their scroll position, rows scrolled out
// are clipped, scrollToView, dragging (no click at its end) and the wheel.

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

const nlohmann::json kRows = nlohmann::json::parse(R"({
  "package": "Rows", "id": "rows",
  "items": [ { "id": "r1", "name": "Row", "kind": "button", "size": [400, 100] } ] })");

class GuiScrollTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kRows, "rows"), nullptr);
  }
  template <class T = gui::UIComponent>
  T& make(float x, float y, float w, float h, gui::UIComponent* parent = nullptr) {
    return addUIObject<T>(x, y, w, h, parent);
  }
  /// 400 x 350 at the top-left; 100 rows of 100 that count their clicks by item index.
  gui::UIList& grades(bool isVirtual = true) {
    auto& list = make<gui::UIList>(0, 0, 400, 350);
    list.setDefaultItem("ui://rowsr1");
    if (isVirtual) list.setVirtual();
    else list.setOverflow(gui::Overflow::Scroll);
    list.onClickItem().add(gui::EventHandler([this, &list](gui::EventContext& c) {
      clicked = list.childIndexToItemIndex(list.getChildIndex(*std::any_cast<gui::UIObject*>(c.data)));
    }));
    list.setNumItems(100);
    return list;
  }
  /// The item index shown by the row object at a stage point, -1 for none.
  int rowAt(gui::UIList& list, glm::vec2 at) {
    gui::UIObject* hit = root().hitTest(at);
    return hit && hit->parent() == &list ? list.childIndexToItemIndex(list.getChildIndex(*hit)) : -1;
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  int clicked = -1;
};

TEST_F(GuiScrollTest, AVirtualListsRowsFollowItsScrollPositionAndAreClippedOutsideIt) {
  gui::UIList& list = grades();
  EXPECT_EQ(list.overflow(), gui::Overflow::Scroll) << "a virtual list scrolls without being told";
  EXPECT_FLOAT_EQ(list.maxScroll().y, 100 * 100 - 350);

  list.setScrollPosition({0, 4760});
  EXPECT_EQ(list.firstVisibleIndex(), 47);
  EXPECT_EQ(list.numChildren(), 5) << "still the same few rows";
  EXPECT_FLOAT_EQ(list.getChildAt(0)->localToGlobal({0, 0}).y, 4700 - 4760) << "rows move by the pixel";
  EXPECT_EQ(rowAt(list, {200, 20}), 47) << "the part of row 47 still shown";
  EXPECT_EQ(rowAt(list, {200, 300}), 50);
  EXPECT_EQ(rowAt(list, {200, 360}), -1) << "row 51 lies below the list's box: clipped";
  EXPECT_EQ(root().tap({200, 360}), nullptr);
  EXPECT_EQ(clicked, -1);
  root().tap({200, 300});
  EXPECT_EQ(clicked, 50);

  list.setScrollPosition({0, 1e9f});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 9650) << "clamped to the end";
  EXPECT_EQ(list.firstVisibleIndex(), 95);
  EXPECT_EQ(rowAt(list, {200, 340}), 99);
  list.setNumItems(3);
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0) << "fewer items scroll less";
  EXPECT_EQ(rowAt(list, {200, 250}), 2);
}

TEST_F(GuiScrollTest, ScrollToViewMovesTheLeastThatShowsTheWholeRow) {
  struct Case {
    const char* what;
    bool isVirtual;
    float from;
    int index;
    float expected;
  };
  const Case cases[] = {
      {"already in view", true, 0, 2, 0},
      {"partly below", true, 0, 3, 50},
      {"the last", true, 0, 99, 9650},
      {"above", true, 4750, 10, 1000},
      {"partly above", true, 1050, 10, 1000},
      {"no such item", true, 1234, 100, 1234},
      {"a negative index", true, 1234, -1, 1234},
      {"a plain list that scrolls", false, 0, 20, 1750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gui::UIList& list = grades(c.isVirtual);
    list.setScrollPosition({0, c.from});
    list.scrollToView(c.index);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, c.expected);
    if (c.index >= 0 && c.index < 100) {
      EXPECT_EQ(rowAt(list, list.localToGlobal({200, 100.0f * c.index - c.expected + 50})), c.index);
    }
    list.dispose();
  }

  gui::UIList& still = make<gui::UIList>(0, 0, 400, 350);
  still.setOverflow(gui::Overflow::Hidden);
  still.setDefaultItem("ui://rowsr1");
  still.setVirtual();
  still.setNumItems(100);
  still.scrollToView(50);
  EXPECT_EQ(still.firstVisibleIndex(), 0) << "an overflow set before stays: this list does not scroll";
}

TEST_F(GuiScrollTest, ADragScrollsTheListUnderTheFingerAndGivesNoClick) {
  gui::UIList& list = grades();
  int stageClicks = 0, touchEnds = 0;
  root().onStageClick().add(gui::EventHandler([&](gui::EventContext&) { ++stageClicks; }));
  list.getChildAt(1)->onTouchEnd().add(gui::EventHandler([&](gui::EventContext&) { ++touchEnds; }));

  EXPECT_EQ(root().touchBegin({200, 150}), list.getChildAt(1));
  root().touchMove({200, 140});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0) << "within the threshold: still a tap";
  EXPECT_FALSE(root().dragging());
  root().touchMove({200, 50});
  EXPECT_TRUE(root().dragging());
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 100) << "the content follows the finger from where it began";
  root().touchMove({200, 0});
  root().touchEnd({200, 0});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 150);
  EXPECT_EQ(clicked, -1);
  EXPECT_EQ(stageClicks, 0);
  EXPECT_EQ(touchEnds, 1) << "the touch still ends for what took it";

  root().touchBegin({200, 100});
  root().touchMove({200, 2000});
  root().touchEnd({200, 2000});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0) << "clamped at the top";

  root().tap({200, 150});
  EXPECT_EQ(clicked, 1) << "the next tap clicks again";
  EXPECT_EQ(stageClicks, 1);
}

TEST_F(GuiScrollTest, TheWheelScrollsWhatIsUnderThePoint) {
  gui::UIList& list = grades();
  root().scrollWheel({200, 100}, 250);
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 250);
  root().scrollWheel({200, 100}, -1000);
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0);
  root().scrollWheel({600, 100}, 250);
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0) << "beside the list";

  // A gap in the content (nothing hit) still scrolls the component around it;
  // its content reaches as far as its children are drawn, turns included.
  auto& pane = make(500, 0, 100, 100);
  pane.setOverflow(gui::Overflow::Scroll);
  auto& bar = make<gui::UIImage>(50, 0, 200, 10, &pane);
  bar.setRotation(90);   // drawn over x 40..50, y 0..200
  EXPECT_FLOAT_EQ(pane.maxScroll().x, 0);
  EXPECT_FLOAT_EQ(pane.maxScroll().y, 100);
  root().scrollWheel({580, 50}, 30);
  EXPECT_FLOAT_EQ(pane.scrollPosition().y, 30);

  // An opaque panel over the list keeps it still.
  auto& alert = make(0, 0, 1080, 1920);
  alert.setOpaque(true);
  root().scrollWheel({200, 100}, 250);
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0);
}

}  // namespace
