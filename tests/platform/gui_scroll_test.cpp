// Scrolling: virtual lists follow their scroll position, rows scrolled out
// are clipped, scrollToView, dragging (no click at its end) and the wheel;
// a horizontal pane scrolled to a fraction, at once or animated on game
// time, and the scroll and scroll-end events of every way of scrolling.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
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
  // The engine has to be up before the package is added. A failed ASSERT here also keeps the test
  // body from running with lists that have no row to make.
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
    // Only the plain list is told to scroll; the virtual one is left to choose its overflow in
    // setVirtual, which a test below checks.
    if (isVirtual) list.setVirtual();
    else list.setOverflow(gui::Overflow::Scroll);
    // A virtual list has only a few row objects, so the clicked child's index has to be turned
    // into an item index: with item 47 first, child 3 is item 50. The event's data must hold
    // exactly a UIObject*, or any_cast throws.
    list.onClickItem().add(gui::EventHandler([this, &list](gui::EventContext& c) {
      clicked = list.childIndexToItemIndex(list.getChildIndex(*std::any_cast<gui::UIObject*>(c.data)));
    }));
    list.setNumItems(100);
    return list;
  }
  /// The item index shown by the row object at a stage point, -1 for none.
  int rowAt(gui::UIList& list, glm::vec2 at) {
    // The parent check accepts only the list's own rows, so a hit on the list itself or on
    // something lying over it gives -1 as well.
    gui::UIObject* hit = root().hitTest(at);
    return hit && hit->parent() == &list ? list.childIndexToItemIndex(list.getChildIndex(*hit)) : -1;
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  // -1 stands for no click yet, since 0 is a real item index.
  int clicked = -1;
};

TEST_F(GuiScrollTest, AVirtualListsRowsFollowItsScrollPositionAndAreClippedOutsideIt) {
  gui::UIList& list = grades();
  EXPECT_EQ(list.overflow(), gui::Overflow::Scroll) << "a virtual list scrolls without being told";
  EXPECT_FLOAT_EQ(list.maxScroll().y, 100 * 100 - 350);

  // Row 47 starts at 4700, 60 above the list's top edge, and so covers y -60 to 40 on the stage.
  // The point y = 300 is 5060 in the content, row 50; y = 360 is 5120, which would be row 51 but
  // is past the box's 350.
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

  // The end is 10000 - 350 = 9650, where the top edge cuts row 96. The first index is still 95,
  // because the five rows kept stop at item 99.
  list.setScrollPosition({0, 1e9f});
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 9650) << "clamped to the end";
  EXPECT_EQ(list.firstVisibleIndex(), 95);
  EXPECT_EQ(rowAt(list, {200, 340}), 99);
  // Three rows are 300 high in a view of 350, so nothing is left to scroll and the old position
  // falls back to 0.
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
  // A row below is brought up to the view's lower edge: row 3 ends at 400, and 400 - 350 = 50. A
  // row above is brought down to the upper edge: row 10 starts at 1000. An index outside the items
  // leaves the position alone.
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
    // Indexes without a row have nothing to hit. For the others the point is the middle of the row
    // after the scroll: row 3 at position 50 gives 300 - 50 + 50 = 300 within the list.
    if (c.index >= 0 && c.index < 100) {
      EXPECT_EQ(rowAt(list, list.localToGlobal({200, 100.0f * c.index - c.expected + 50})), c.index);
    }
    // Every case puts its list in the same place, so the old one has to go before the next is made
    // and hit.
    list.dispose();
  }

  gui::UIList& still = make<gui::UIList>(0, 0, 400, 350);
  // The order matters: Hidden is set before setVirtual, which then keeps it instead of switching
  // to Scroll.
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
  // The distance counts from where the touch began, not from where the threshold was passed: 150 -
  // 50 = 100, the first 10 pixels included.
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
  // 1900 pixels downwards from position 150 would end far above the first row, so the position
  // stops at 0. Row 1 is then back under y = 150 for the tap that follows.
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
  // Turned, the bar reaches 200 down, 100 more than the pane shows, and no further right than 50.
  // Measured unturned it would reach x = 250 and give the pane a scroll across instead.
  bar.setRotation(90);   // drawn over x 40..50, y 0..200
  EXPECT_FLOAT_EQ(pane.maxScroll().x, 0);
  EXPECT_FLOAT_EQ(pane.maxScroll().y, 100);
  // Pane-local x is 80, beside the bar's 40 to 50, so this point is in the gap.
  root().scrollWheel({580, 50}, 30);
  EXPECT_FLOAT_EQ(pane.scrollPosition().y, 30);

  // An opaque panel over the list keeps it still.
  auto& alert = make(0, 0, 1080, 1920);
  // Made last, the panel lies on top and covers the whole stage; being opaque it takes the point,
  // and the wheel does not reach the list beneath.
  alert.setOpaque(true);
  root().scrollWheel({200, 100}, 250);
  EXPECT_FLOAT_EQ(list.scrollPosition().y, 0);
}

// A map-like pane: a 1000-wide view over a background given 3000, so it
// scrolls 2000 across; every scroll event is written down with the position.
class GuiScrollPaneTest : public GuiScrollTest {
 protected:
  void SetUp() override {
    GuiScrollTest::SetUp();
    // The time scale is shared by the whole program, so it is set here and put back in TearDown.
    // Otherwise a test that slows or stops time, and perhaps leaves early through an ASSERT, would
    // change the tests after it.
    engine::Time::setTimeScale(1);
    map = &make(0, 0, 1000, 500);
    map->setOverflow(gui::Overflow::Scroll);
    background = &make(0, 0, 3000, 500, map);
    button = &make<gui::UIButton>(100, 100, 200, 200, map);
    map->onScroll().add(gui::EventHandler([this](gui::EventContext&) { events.push_back(at("scroll")); }));
    map->onScrollEnd().add(gui::EventHandler([this](gui::EventContext&) { events.push_back(at("end")); }));
  }
  void TearDown() override {
    engine::Time::setTimeScale(1);
    GuiScrollTest::TearDown();
  }
  // Rounded to whole pixels so that events can be compared as text, such as "scroll@500". The
  // position is read while the event is raised, so a listener called before the move would write
  // down the old one.
  std::string at(const char* what) const { return std::string(what) + "@" + std::to_string(std::lround(map->scrollPosition().x)); }
  int count(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 looks only at the start of the string, so this adds 1 for each event
    // that begins with the prefix.
    for (const std::string& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }
  gui::UIComponent* map = nullptr;
  gui::UIComponent* background = nullptr;
  gui::UIButton* button = nullptr;
  std::vector<std::string> events;
};

TEST_F(GuiScrollPaneTest, AFractionIsOfTheContentWidthBeyondTheViewAndClamped) {
  EXPECT_FLOAT_EQ(map->maxScroll().x, 2000) << "the background's given width less the view's";
  struct Case {
    const char* what;
    float fraction;
    float x;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"a quarter", 0.25f, 500}, {"the end", 1, 2000},          {"below 0", -0.5f, 0}, {"beyond 1", 3, 2000},
      {"infinite", inf, 2000},  {"NaN counts as 0", NAN, 0}, {"the start", 0, 0},
  };
  // The cases run on from one another, starting at 1000. NaN follows a position of 2000, so a NaN
  // that was merely ignored would leave 2000 and not the expected 0.
  map->setScrollPercX(0.5f, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->setScrollPercX(c.fraction, false);
    EXPECT_FLOAT_EQ(map->scrollPosition().x, c.x);
    EXPECT_FLOAT_EQ(map->scrollPercX(), c.x / 2000);
    EXPECT_FLOAT_EQ(map->scrollPosition().y, 0) << "only across";
    EXPECT_FLOAT_EQ(button->localToGlobal({0, 0}).x, 100 - c.x) << "the content is drawn and hit that far left";
  }

  map->setScrollPosition({NAN, NAN});
  EXPECT_FLOAT_EQ(map->scrollPosition().x, 0) << "a NaN position keeps where it is";
  EXPECT_FALSE(std::isnan(button->localToGlobal({0, 0}).x));

  auto& still = make(0, 600, 1000, 100);   // content wider, but it does not scroll
  make(0, 0, 3000, 100, &still);
  still.setScrollPercX(0.5f, false);
  EXPECT_FLOAT_EQ(still.scrollPosition().x, 0);
  EXPECT_FLOAT_EQ(still.scrollPercX(), 0) << "nothing to scroll: 0, not a division by 0";
}

TEST_F(GuiScrollPaneTest, SettingAtOnceRaisesScrollWhenItMovesThenScrollEnd) {
  map->setScrollPercX(0.25f, false);
  EXPECT_EQ(events, (std::vector<std::string>{"scroll@500", "end@500"}));
  events.clear();
  map->setScrollPercX(0.25f, false);
  EXPECT_EQ(events, (std::vector<std::string>{"end@500"})) << "no move, no scroll; the set still ends";
  events.clear();
  // Neither setScrollPosition nor scrollBy raises a scroll-end; here that belongs to
  // setScrollPercX, which ends even when nothing moved. The 20 frames afterwards show that no end
  // arrives late.
  map->setScrollPosition({800, 0});
  map->scrollBy({-300, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"scroll@800", "scroll@500"})) << "a plain set only scrolls";
  events.clear();
  frames(20);
  EXPECT_TRUE(events.empty());
}

TEST_F(GuiScrollPaneTest, AnAnimatedScrollRunsOnGameTimeAndEndsOnce) {
  map->setScrollPercX(1, true);
  EXPECT_FLOAT_EQ(map->scrollPosition().x, 0) << "nothing moves before the first tick";
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(map->scrollAnimating());

  engine::Time::setTimeScale(0);
  frames(10);
  EXPECT_FLOAT_EQ(map->scrollPosition().x, 0) << "time scale 0: it stands still";
  EXPECT_TRUE(events.empty());

  engine::Time::setTimeScale(0.5);   // its 0.5 s now take a second: 30 frames
  // At 30 frames a second and half speed, 14 frames are about 0.23 s of game time, short of the
  // 0.5 s the scroll takes.
  frames(14);
  const float half = map->scrollPosition().x;
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 2000);
  EXPECT_EQ(count("scroll"), 14) << "one scroll event per step";
  EXPECT_EQ(count("end"), 0);
  frames(14);
  EXPECT_LT(map->scrollPosition().x, 2000) << "28 frames at half speed are not yet 0.5 s";
  EXPECT_TRUE(map->scrollAnimating());
  // The scroll is due to finish at frame 30; 28 + 4 = 32 leaves a little room for rounding in the
  // summed time.
  frames(4);
  EXPECT_FLOAT_EQ(map->scrollPosition().x, 2000);
  EXPECT_FALSE(map->scrollAnimating());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "end@2000") << "the end comes after the last step";
  EXPECT_EQ(count("end"), 1);
  // The bound stops before the last event. "scroll@" has 7 characters, so substr(7) is the
  // position; on "end@2000" it would cut out just "0" and look like a step back.
  for (std::size_t i = 1; i + 1 < events.size(); ++i)
    EXPECT_LE(std::stoi(events[i - 1].substr(7)), std::stoi(events[i].substr(7))) << "it only goes forward";

  events.clear();
  frames(10);
  EXPECT_TRUE(events.empty()) << "done for good";
}

TEST_F(GuiScrollPaneTest, ANewCallReplacesARunningAnimation) {
  struct Case {
    const char* what;
    float fraction;
    bool animated;
    int endsAtOnce;   // scroll-ends raised by the second call itself
  };
  const Case cases[] = {{"at once", 0.25f, false, 1}, {"animated", 0.25f, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Going back to 0 raises events of its own, so they are cleared before the counting starts.
    map->setScrollPercX(0, false);
    events.clear();
    map->setScrollPercX(1, true);
    frames(5);
    map->setScrollPercX(c.fraction, c.animated);
    EXPECT_EQ(count("end"), c.endsAtOnce) << "the replaced animation does not end";
    // A full animation takes 15 frames here, so 40 are enough for the new one to finish and for
    // any remainder of the old one to show itself.
    frames(40);
    EXPECT_FLOAT_EQ(map->scrollPosition().x, 500) << "the first animation no longer pulls";
    EXPECT_EQ(count("end"), 1);
    EXPECT_EQ(events.back(), "end@500");
  }
}

TEST_F(GuiScrollPaneTest, AnAnimationStopsWhenItsComponentGoes) {
  map->setScrollPercX(1, true);
  frames(3);
  // The three steps already made have raised scroll events. After the clear, whatever is written
  // down comes from an animation that outlived its component; 30 frames are more than its
  // remaining time.
  events.clear();
  map->dispose();
  frames(30);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GuiScrollPaneTest, ADragScrollsThenEndsItsScrollOnRelease) {
  root().touchBegin({500, 200});
  root().touchMove({490, 200});
  EXPECT_TRUE(events.empty()) << "within the threshold";
  root().touchMove({300, 200});
  root().touchMove({100, 200});
  EXPECT_EQ(events, (std::vector<std::string>{"scroll@200", "scroll@400"}));
  root().touchEnd({100, 200});
  EXPECT_EQ(events.back(), "end@400");
  EXPECT_EQ(count("end"), 1);

  events.clear();
  root().tap({200, 200});
  EXPECT_TRUE(events.empty()) << "a tap is no scroll";

  // A drag that begins on a button the map then takes away (a map recycles
  // the buttons it scrolls past) still ends its scroll.
  events.clear();
  // The drag above left the map at 400, with the button scrolled off to the left. At 0 it is under
  // x = 200 again, and the second clear drops the events of this reset.
  map->setScrollPercX(0, false);
  events.clear();
  ASSERT_EQ(root().touchBegin({200, 200}), button);
  root().touchMove({150, 200});
  // The drag is already running at this point. It belongs to the map that scrolls and not to the
  // object first touched, so the moves and the end at 100 still arrive.
  button->removeFromParent();
  root().touchMove({100, 200});
  root().touchEnd({100, 200});
  EXPECT_EQ(events, (std::vector<std::string>{"scroll@50", "scroll@100", "end@100"}));
}

TEST_F(GuiScrollPaneTest, AFingerTakesOverFromAnAnimationWhereItStands) {
  map->setScrollPercX(1, true);
  // The finger goes down before the animation has moved, and the animation runs on under it: only
  // a move past the threshold takes over.
  root().touchBegin({500, 200});
  frames(5);
  const float there = map->scrollPosition().x;
  ASSERT_GT(there, 0);
  // Counted from the touch's start, this move would put the map at about 20. The drag instead
  // starts afresh from the position reached, so the next 100 pixels add exactly 100 to it.
  root().touchMove({480, 200});   // just past the threshold
  EXPECT_FALSE(map->scrollAnimating());
  EXPECT_NEAR(map->scrollPosition().x, there, 0.5f) << "no jump back to where the touch began";
  root().touchMove({380, 200});
  EXPECT_NEAR(map->scrollPosition().x, there + 100, 0.5f);
  frames(20);
  EXPECT_NEAR(map->scrollPosition().x, there + 100, 0.5f) << "the animation no longer pulls";
  events.clear();
  root().touchEnd({380, 200});
  EXPECT_EQ(count("end"), 1);
}

TEST_F(GuiScrollPaneTest, AWheelStepScrollsAndComesToRest) {
  auto& column = make(0, 600, 300, 300);
  column.setOverflow(gui::Overflow::Scroll);
  make(0, 0, 300, 900, &column);
  std::vector<std::string> seen;
  column.onScroll().add(gui::EventHandler([&](gui::EventContext&) { seen.push_back("scroll"); }));
  column.onScrollEnd().add(gui::EventHandler([&](gui::EventContext&) { seen.push_back("end"); }));
  root().scrollWheel({100, 700}, 120);
  EXPECT_EQ(seen, (std::vector<std::string>{"scroll", "end"}));
  seen.clear();
  // The first step goes from 120 to 0, cut short at the top, and raises both events. The second
  // finds the column already at 0 and raises neither.
  root().scrollWheel({100, 700}, -500);
  root().scrollWheel({100, 700}, -500);
  EXPECT_EQ(seen, (std::vector<std::string>{"scroll", "end"})) << "a step at the top moves nothing and ends nothing";
}

TEST_F(GuiScrollTest, AListsScrollListenersSeeTheRowsOfTheNewPosition) {
  gui::UIList& list = grades();
  std::vector<int> firsts;
  list.onScroll().add(gui::EventHandler([&](gui::EventContext&) { firsts.push_back(list.firstVisibleIndex()); }));
  list.setScrollPosition({0, 4760});
  // Ten rows are 1000 high, so 4760 is cut to 650 and the list raises a scroll by itself. The
  // listener reads 5, the first of the last five rows, which shows that the rows are placed before
  // the event is raised.
  list.setNumItems(10);   // fewer items scroll less
  EXPECT_EQ(firsts, (std::vector<int>{47, 5}));
}

}  // namespace
