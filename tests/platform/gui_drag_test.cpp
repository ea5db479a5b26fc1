// Dragging: a draggable object follows the finger inside its drag bounds
// (in its parent's space), its touch keeps the scrolling parent still, its
// move listeners see it already moved, and a drag ends with a touch-end but
// no click. Driven through the root's touch entry points, as a finger would.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

class GuiDragTest : public EngineTest {
 protected:
  /// A scrolling bar at (100, 200), 600 x 100, with tall content, and a
  /// 40 x 40 knob at (50, 30) in it that counts its events.
  void SetUp() override {
    EngineTest::SetUp();
    bar = &addUIObject<gui::UIComponent>(100, 200, 600, 100);
    bar->setOverflow(gui::Overflow::Scroll);
    addUIObject<gui::UIImage>(0, 0, 600, 1000, bar);
    knob = &addUIObject<gui::UIImage>(50, 30, 40, 40, bar);
    knob->onTouchMove().add(gui::EventHandler([this](gui::EventContext&) { seenAtMove = {knob->x(), knob->y()}; }));
    knob->onTouchEnd().add(gui::EventHandler([this](gui::EventContext&) { ++touchEnds; }));
    knob->onClick().add(gui::EventHandler([this](gui::EventContext&) { ++clicks; }));
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  glm::vec2 knobAt() const { return {knob->x(), knob->y()}; }

  gui::UIComponent* bar = nullptr;
  gui::UIImage* knob = nullptr;
  glm::vec2 seenAtMove{-1.0f};
  int touchEnds = 0, clicks = 0;
};

TEST_F(GuiDragTest, TheKnobFollowsTheFingerInsideItsBounds) {
  // The bounds: x in [0, 540 - 40] = [0, 500], y in [0, 100 - 40] = [0, 60].
  const gui::Rect box{0, 0, 540, 100};
  struct Case {
    const char* what;
    bool draggable;
    std::optional<gui::Rect> bounds;
    float parentScale;
    std::vector<glm::vec2> moves;   // finger offsets from where the touch began, in stage units
    glm::vec2 expected;
  };
  const Case cases[] = {
      {"inside", true, box, 1, {{100, 20}}, {150, 50}},
      {"past the left edge", true, box, 1, {{-200, 0}}, {0, 30}},
      {"past the right edge", true, box, 1, {{600, 0}}, {500, 30}},
      {"past the top edge", true, box, 1, {{0, -100}}, {50, 0}},
      {"past the bottom edge", true, box, 1, {{0, 200}}, {50, 60}},
      {"past an edge and back", true, box, 1, {{-200, 0}, {20, 0}}, {70, 30}},
      {"unbounded", true, std::nullopt, 1, {{-200, 200}}, {-150, 230}},
      {"a parent scaled by 2: moves in its space", true, box, 2, {{100, 0}}, {100, 30}},
      {"not draggable: the bar scrolls instead", false, box, 1, {{100, -20}}, {50, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    knob->setXY(50, 30);
    knob->setDraggable(c.draggable);
    knob->setDragBounds(c.bounds);
    bar->setScale(c.parentScale, c.parentScale);
    bar->setScrollPosition({0, 0});
    touchEnds = clicks = 0;
    seenAtMove = {-1, -1};

    const glm::vec2 start = knob->localToGlobal({20, 20});
    EXPECT_EQ(root().touchBegin(start), knob);
    for (glm::vec2 m : c.moves) root().touchMove(start + m);
    EXPECT_EQ(knobAt(), c.expected);
    EXPECT_EQ(seenAtMove, c.expected) << "move listeners hear the move after the knob moved";
    if (c.draggable) EXPECT_EQ(bar->scrollPosition(), glm::vec2(0, 0)) << "the knob's touch does not scroll its bar";
    else EXPECT_GT(bar->scrollPosition().y, 0) << "an ordinary touch still scrolls";
    root().touchEnd(start + c.moves.back());
    EXPECT_EQ(touchEnds, 1);
    EXPECT_EQ(clicks, 0) << "a drag ends without a click";

    root().touchMove(start + glm::vec2(5, 5));
    EXPECT_EQ(knobAt(), c.expected) << "after the touch ended nothing moves it";
  }
  bar->setScale(1, 1);
}

TEST_F(GuiDragTest, ATouchThatBarelyMovesStillClicksAndTheBoundsReadBack) {
  knob->setDraggable(true);
  knob->setDragBounds(gui::Rect{0, 0, 540, 100});
  EXPECT_TRUE(knob->draggable());
  ASSERT_TRUE(knob->dragBounds().has_value());
  EXPECT_EQ(*knob->dragBounds(), (gui::Rect{0, 0, 540, 100}));

  const glm::vec2 start = knob->localToGlobal({20, 20});
  root().touchBegin(start);
  root().touchMove(start + glm::vec2(6, 0));
  EXPECT_EQ(knobAt(), glm::vec2(56, 30)) << "it follows within the threshold too";
  root().touchEnd(start + glm::vec2(6, 0));
  EXPECT_EQ(clicks, 1) << "within the threshold it is a tap";

  // A box narrower than the knob pins it at the box's near edge.
  knob->setDragBounds(gui::Rect{10, 30, 20, 40});
  root().touchBegin(knob->localToGlobal({20, 20}));
  root().touchMove(knob->localToGlobal({20, 20}) + glm::vec2(100, 100));
  root().touchEnd({0, 0});
  EXPECT_EQ(knobAt(), glm::vec2(10, 30));
}

}  // namespace
