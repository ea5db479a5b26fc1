// What a touch reaches: siblings by sorting order (the higher is hit first,
// equal orders keep child order, only among siblings) and the root's own
// touch switch, which makes every touch hit nothing while code can still
// raise clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/UIButton.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

// Objects made through this fixture hang under the root unless a parent is given, so the tests can
// probe them with plain screen coordinates.
class GuiSortingTest : public EngineTest {
 protected:
  template <class T = gui::UIComponent>
  T& make(const std::string& name, float x, float y, float w, float h, gui::UIComponent* parent = nullptr) {
    return addUIObject<T>(x, y, w, h, parent, name);
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  // Joins the names without a separator, so a whole drawing order compares as one string: card,
  // later, burst reads "cardlaterburst".
  static std::string names(const std::vector<gui::UIObject*>& objects) {
    std::string out;
    for (const gui::UIObject* o : objects) out += o->name();
    return out;
  }
  // A miss becomes "-", so a failed hit shows up as a readable mismatch instead of a null
  // dereference.
  static std::string hitName(gui::UIObject* hit) { return hit ? hit->name() : "-"; }
};

// The three buttons overlap: a covers 100..300 on both axes, b 150..350 and c 200..400, so (250,
// 250) lies in all of them and only the order decides the hit. With orders 700, 300 and 500 the
// drawing order is b, c, a, and a is hit.
TEST_F(GuiSortingTest, SiblingsAreHitAndDrawnBySortingOrderEqualOnesInChildOrder) {
  struct Case {
    const char* what;
    int a, b, c;
    const char* drawn;   // lowest first
  };
  const Case cases[] = {
      {"no orders: child order", 0, 0, 0, "abc"},
      {"the burst's 1000", 0, 1000, 0, "acb"},
      {"all equal", 5, 5, 5, "abc"},
      {"below the others", 0, 0, -1, "cab"},
      {"two equal above one", 2, 1, 1, "bca"},
      {"orders as button y", 700, 300, 500, "bca"},
  };
  auto& layer = make("layer", 0, 0, 1080, 1920);
  auto& a = make<gui::UIButton>("a", 100, 100, 200, 200, &layer);
  auto& b = make<gui::UIButton>("b", 150, 150, 200, 200, &layer);
  auto& c = make<gui::UIButton>("c", 200, 200, 200, 200, &layer);
  // The same buttons go through every case, so each case sets all three orders and nothing carries
  // over from the case before.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    a.setSortingOrder(k.a);
    b.setSortingOrder(k.b);
    c.setSortingOrder(k.c);
    EXPECT_EQ(names(layer.drawingOrder()), k.drawn);
    // The drawing order runs from lowest to highest, so the last of the three letters is the one a
    // touch must find.
    EXPECT_EQ(hitName(root().hitTest({250, 250})), std::string(1, k.drawn[2])) << "the top-most where all three lie";
    EXPECT_EQ(names(layer.children()), "abc") << "the child list itself is unchanged";
    EXPECT_EQ(layer.getChildIndex(c), 2);
  }
}

// One sibling list is changed step by step: by insertion, by a new order, by removal and by
// disposal. Every step checks the result without running a frame in between, so a drawing order
// kept from before the change would fail here.
TEST_F(GuiSortingTest, TheOrderFollowsChangesOfTheChildren) {
  auto& sign = make("GameSign", 0, 0, 1080, 1920);
  auto& card = make<gui::UIButton>("card", 100, 100, 200, 200, &sign);
  auto& burst = make<gui::UIButton>("burst", 100, 100, 200, 200);
  burst.setSortingOrder(1000);
  // The burst was made under the root and moves to the sign here, keeping its order of 1000. Index
  // 0 would put it below card if child order alone counted.
  sign.addChildAt(burst, 0);   // at the bottom of the list, still drawn on top
  EXPECT_EQ(root().hitTest({150, 150}), &burst);

  auto& later = make<gui::UIButton>("later", 100, 100, 200, 200, &sign);
  EXPECT_EQ(names(sign.drawingOrder()), "cardlaterburst") << "a child added later stays under the higher order";
  // With all orders at 0 the list position decides again, and the burst was inserted at index 0,
  // so it falls to the bottom.
  burst.setSortingOrder(0);
  EXPECT_EQ(names(sign.drawingOrder()), "burstcardlater") << "a changed order takes effect at once";
  EXPECT_EQ(root().hitTest({150, 150}), &later);
  // At -5 this button drops below the burst at 0, although it comes later in the list. Card has to
  // go as well, because it also lies at (150, 150) and stands above the burst in child order.
  later.setSortingOrder(-5);
  sign.removeChild(card);
  EXPECT_EQ(root().hitTest({150, 150}), &burst);
  burst.dispose();
  EXPECT_EQ(root().hitTest({150, 150}), &later);
  EXPECT_EQ(names(sign.drawingOrder()), "later");
}

// Both layers fill the same area and high was added last, so at equal orders whatever high holds
// covers whatever low holds.
TEST_F(GuiSortingTest, AnOrderOnlyCountsAmongSiblings) {
  auto& low = make("low", 0, 0, 1080, 1920);
  auto& high = make("high", 0, 0, 1080, 1920);
  auto& deep = make<gui::UIButton>("deep", 100, 100, 200, 200, &low);
  auto& cover = make<gui::UIButton>("cover", 100, 100, 200, 200, &high);
  deep.setSortingOrder(1000);
  EXPECT_EQ(root().hitTest({150, 150}), &cover) << "a high order does not lift it out of its lower parent";
  low.setSortingOrder(1);
  EXPECT_EQ(root().hitTest({150, 150}), &deep) << "the root's own children sort too";
  // The low layer still sorts above high, but it is now empty and lets the touch through. Inside
  // high, deep wins over cover with 1000 against 0.
  high.addChild(deep);
  EXPECT_EQ(root().hitTest({150, 150}), &deep) << "its order goes with it to the new parent";
}

TEST_F(GuiSortingTest, AnUntouchableRootHitsNothingButCodeCanStillClick) {
  auto& button = make<gui::UIButton>("button", 100, 100, 200, 200);
  auto& pane = make("pane", 0, 500, 500, 300);
  pane.setOverflow(gui::Overflow::Scroll);
  // The content is larger than the 500 x 300 pane on both axes, which leaves room to scroll.
  // Without that room the later check for a position of (0, 0) would prove nothing.
  make("content", 0, 0, 2000, 900, &pane);
  int clicks = 0, stageBegins = 0, stageClicks = 0;
  bool beganOnSomething = false;
  button.onClick().add(gui::EventHandler([&](gui::EventContext&) { ++clicks; }));
  root().onStageTouchBegin().add(gui::EventHandler([&](gui::EventContext& c) {
    ++stageBegins;
    // The event carries data when the touch began on an object, so this tells a hit from a touch
    // on nothing.
    beganOnSomething = c.data.has_value();
  }));
  root().onStageClick().add(gui::EventHandler([&](gui::EventContext&) { ++stageClicks; }));

  root().setTouchable(false);
  EXPECT_EQ(root().hitTest({150, 150}), nullptr);
  EXPECT_EQ(root().tap({150, 150}), nullptr);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(stageBegins, 1) << "stage listeners still hear the touch";
  EXPECT_FALSE(beganOnSomething);
  EXPECT_EQ(stageClicks, 0);

  EXPECT_EQ(root().scrollerAt({100, 600}), nullptr);
  // This drag of 300 to the left starts inside the pane and would scroll it if the root took
  // touches.
  root().touchBegin({400, 600});
  root().touchMove({100, 600});
  root().touchEnd({100, 600});
  root().scrollWheel({100, 600}, 200);
  EXPECT_EQ(pane.scrollPosition(), glm::vec2(0, 0)) << "no drag, no wheel";

  // A click raised by code goes to the button directly and needs no hit test, so the root's switch
  // does not stop it.
  button.dispatchClick();
  EXPECT_EQ(clicks, 1) << "code still clicks";

  root().setTouchable(true);
  EXPECT_EQ(root().tap({150, 150}), &button);
  // One click came from code and one from this tap; the tap made while touch was off added none.
  EXPECT_EQ(clicks, 2);

  // A drag under way when touch goes off stops following the finger and still ends.
  int ends = 0;
  pane.onScrollEnd().add(gui::EventHandler([&](gui::EventContext&) { ++ends; }));
  root().touchBegin({400, 600});
  root().touchMove({300, 600});
  // The finger went from x 400 to x 300, so the content has scrolled by 100.
  EXPECT_FLOAT_EQ(pane.scrollPosition().x, 100);
  root().setTouchable(false);
  // Following the finger to x 100 would bring the scroll to 300; it has to stay at 100.
  root().touchMove({100, 600});
  root().touchEnd({100, 600});
  EXPECT_FLOAT_EQ(pane.scrollPosition().x, 100);
  // The end event must come even though touch was already off at the release, or listeners waiting
  // for the end of a drag would hang.
  EXPECT_EQ(ends, 1);
}

}  // namespace
