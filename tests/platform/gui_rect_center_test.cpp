// A rectangle of one object in another's space (bounds through scale,
// turns, pivots and anchors), centring an object in its parent, and the
// painting mode's requestor flags.

#include <gtest/gtest.h>

#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

// How an object is set up beyond its position and size. The defaults change nothing, so a case
// names just the fields it is about. With anchor set, x and y place the pivot point instead of the
// top left corner.
struct Placement {
  glm::vec2 pivot{0, 0};
  bool anchor = false;
  glm::vec2 scale{1, 1};
  float rotation = 0;

  void applyTo(gui::UIObject& o) const {
    o.setPivot(pivot.x, pivot.y, anchor);
    o.setScale(scale.x, scale.y);
    o.setRotation(rotation);
  }
};

// Turned rectangles go through sines and cosines, so the sides are compared within a small
// tolerance and not exactly.
void expectRect(const gui::Rect& actual, const gui::Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class GuiRectTest : public EngineTest {};

// Each expected box can be worked out by hand. For the parent turned 90 degrees about its corner,
// a point (x, y) in it lands at (100 - y, 50 + x); the child covers 10 to 50 by 20 to 50, so its
// bounds start at (50, 60) and measure 30 x 40.
TEST_F(GuiRectTest, TransformRectGivesBoundsInTheTargetsSpace) {
  enum class Target { Stage, Parent, Self, ScaledSibling };
  struct Case {
    const char* what;
    Placement parent;
    Placement child;
    gui::Rect rect;
    Target target;
    gui::Rect expected;
  };
  // The parent stands at (100, 50), 200 x 100; the child at (10, 20) in it, 40 x 30.
  const gui::Rect whole{0, 0, 40, 30};
  const float half = 70 * 0.70710678f;   // a 40 x 30 box turned 45 degrees is this wide and high
  const Case cases[] = {
      {"plain, to the stage", {}, {}, whole, Target::Stage, {110, 70, 40, 30}},
      {"plain, to the parent", {}, {}, whole, Target::Parent, {10, 20, 40, 30}},
      {"a part of the child", {}, {}, {5, 5, 10, 10}, Target::Stage, {115, 75, 10, 10}},
      {"to itself: unchanged", {.scale = {3, 3}}, {.rotation = 30}, {1, 2, 3, 4}, Target::Self, {1, 2, 3, 4}},
      {"parent scaled", {.scale = {2, 2}}, {}, whole, Target::Stage, {120, 90, 80, 60}},
      {"parent mirrored", {.scale = {-1, 1}}, {}, whole, Target::Stage, {50, 70, 40, 30}},
      {"parent turned about its corner", {.rotation = 90}, {}, whole, Target::Stage, {50, 60, 30, 40}},
      {"parent turned about its middle", {.pivot = {0.5f, 0.5f}, .rotation = 90}, {}, whole, Target::Stage,
       {200, 10, 30, 40}},
      {"parent anchored at its middle, halved", {.pivot = {0.5f, 0.5f}, .anchor = true, .scale = {0.5f, 0.5f}}, {},
       whole, Target::Stage, {55, 35, 20, 15}},
      {"child turned 45 degrees about its middle", {}, {.pivot = {0.5f, 0.5f}, .rotation = 45}, whole, Target::Stage,
       {130 - half / 2, 85 - half / 2, half, half}},
      {"into a sibling scaled twice", {}, {}, whole, Target::ScaledSibling, {55, 35, 20, 15}},
      {"turned parent, back into the parent", {.rotation = 90}, {}, whole, Target::Parent, {10, 20, 40, 30}},
  };
  for (const Case& c : cases) {
    auto& parent = addUIObject(100, 50, 200, 100);
    c.parent.applyTo(parent);
    auto& child = addUIObject(10, 20, 40, 30, &parent);
    c.child.applyTo(child);
    auto& sibling = addUIObject(0, 0, 10, 10);
    // The sibling stands at the stage's origin at double scale, so going into its space halves the
    // stage box: {110, 70, 40, 30} becomes {55, 35, 20, 15}.
    sibling.setScale(2, 2);
    // A null target asks for stage space. The casts give the arms of the conditional one pointer
    // type.
    const gui::UIObject* target = c.target == Target::Stage    ? nullptr
                                  : c.target == Target::Parent ? static_cast<gui::UIObject*>(&parent)
                                  : c.target == Target::Self   ? static_cast<gui::UIObject*>(&child)
                                                               : static_cast<gui::UIObject*>(&sibling);
    expectRect(child.transformRect(c.rect, target), c.expected, c.what);
    parent.dispose();
    sibling.dispose();
  }
}

// The drawn box has to end up around (150, 100), whatever x and y that takes. Turned 90 degrees
// about its corner, the object reaches 50 to the left of x and 100 below y, so x is 150 + 25 = 175
// and y is 100 - 50 = 50.
TEST_F(GuiRectTest, CenterPutsTheDrawnBoxInTheMiddleOfItsParent) {
  struct Case {
    const char* what;
    Placement placement;
    glm::vec2 xy;
  };
  // A 100 x 50 object in a 300 x 200 parent.
  const Case cases[] = {
      {"plain", {}, {100, 75}},
      {"pivot in the middle", {.pivot = {0.5f, 0.5f}}, {100, 75}},
      {"anchored at its middle", {.pivot = {0.5f, 0.5f}, .anchor = true}, {150, 100}},
      {"scaled about its corner", {.scale = {2, 2}}, {50, 50}},
      {"scaled about its middle", {.pivot = {0.5f, 0.5f}, .scale = {2, 2}}, {100, 75}},
      {"turned about its corner", {.rotation = 90}, {175, 50}},
  };
  for (const Case& c : cases) {
    auto& parent = addUIObject(40, 30, 300, 200);
    // It starts far outside the parent, so the result cannot owe anything to where it stood.
    auto& o = addUIObject(-500, 900, 100, 50, &parent);
    c.placement.applyTo(o);
    o.center();
    EXPECT_NEAR(o.x(), c.xy.x, 1e-3f) << c.what;
    EXPECT_NEAR(o.y(), c.xy.y, 1e-3f) << c.what;
    // Checks the middle through transformRect as well, independently of the x and y worked out in
    // the table.
    const gui::Rect drawn = o.transformRect({0, 0, 100, 50}, &parent);
    EXPECT_NEAR(drawn.x + drawn.width / 2, 150, 1e-3f) << c.what;
    EXPECT_NEAR(drawn.y + drawn.height / 2, 100, 1e-3f) << c.what;
    // Moved away first, or the second call would pass on the place the first one gave.
    o.setXY(0, 0);
    o.center(true);
    EXPECT_NEAR(o.x(), c.xy.x, 1e-3f) << c.what << ": restraint places it the same";
    parent.dispose();
  }
}

TEST_F(GuiRectTest, CenterWithoutAParentUsesTheRoot) {
  gui::UIRoot::inst().setContentScaleFactor(1080, 1920);
  // The runtime takes over the object, but it is never added to a parent. The root's size then
  // counts: (1080 - 100) / 2 = 490 and (1920 - 50) / 2 = 935.
  auto& o = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  o.setSize(100, 50);
  o.center();
  EXPECT_FLOAT_EQ(o.x(), 490);
  EXPECT_FLOAT_EQ(o.y(), 935);
  o.dispose();
}

// The flags form a set and not a count. After the entries it holds 4096 and 8; leaving 4096 leaves
// 8, leaving 16 removes nothing, and leaving 8 empties it, which ends the mode and puts the margin
// back to 0.
TEST_F(GuiRectTest, PaintingModeHoldsWhileAnyRequestorFlagIsSet) {
  auto& o = addUIObject(0, 0, 100, 100);
  EXPECT_FALSE(o.paintingMode());
  o.enterPaintingMode(4096);
  o.enterPaintingMode(4096);
  EXPECT_TRUE(o.paintingMode());
  o.enterPaintingMode(8, 2);
  EXPECT_FLOAT_EQ(o.paintingMargin(), 2);
  o.leavePaintingMode(4096);
  EXPECT_TRUE(o.paintingMode()) << "another requestor still holds it";
  o.leavePaintingMode(16);
  EXPECT_TRUE(o.paintingMode()) << "a flag never set changes nothing";
  o.leavePaintingMode(8);
  EXPECT_FALSE(o.paintingMode()) << "one flag entered twice is left at once";
  EXPECT_FLOAT_EQ(o.paintingMargin(), 0);
  o.dispose();
  o.enterPaintingMode(4096);
  EXPECT_FALSE(o.paintingMode()) << "a disposed object does nothing";
}

}  // namespace
