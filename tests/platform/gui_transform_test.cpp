// Where UI objects are: pivots, anchors, scale, rotation, nesting and
// scrolling in localToGlobal / globalToLocal and the affine transforms;
// touches hit objects where they are drawn; clipping components hide what
// lies outside them from touches.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/gui/UIButton.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

// The defaults describe an untransformed 100 x 100 object at the origin, so a case spells out only
// the fields it is about.
struct Pose {
  glm::vec2 xy{0, 0};
  glm::vec2 size{100, 100};
  glm::vec2 pivot{0, 0};
  bool anchor = false;
  glm::vec2 scale{1, 1};
  float rotation = 0;

  void applyTo(gui::UIObject& o) const {
    o.setXY(xy.x, xy.y);
    o.setSize(size.x, size.y);
    o.setPivot(pivot.x, pivot.y, anchor);
    o.setScale(scale.x, scale.y);
    o.setRotation(rotation);
  }
};

class GuiTransformTest : public EngineTest {
 protected:
  // Gives the object to the runtime, poses it and then attaches it, to the root when no parent is
  // given.
  template <class T = gui::UIComponent>
  T& make(const Pose& pose, gui::UIComponent* parent = nullptr) {
    auto& o = gui::UIRuntime::instance().adopt(std::make_unique<T>());
    pose.applyTo(o);
    (parent ? *parent : static_cast<gui::UIComponent&>(gui::UIRoot::inst())).addChild(o);
    return o;
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
};

// Rotations bring in rounding, so points are compared with a tolerance of a thousandth of a pixel.
void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Every case checks three things against each other: the mapped point, its way back and the
// matrix. Scaling by 2 about the centre of a 100 x 50 box at (10, 20) puts the corner at 10 + 50 -
// 100 = -40 and 20 + 25 - 50 = -5. In the scrolled parent the child's y is 50 + 500 - 300 = 250.
TEST_F(GuiTransformTest, LocalAndGlobalPointsMapBothWaysExactly) {
  struct Case {
    const char* what;
    Pose parent;
    std::optional<float> scrollY;   // the parent scrolls (overflow Scroll) to this y
    Pose child;
    glm::vec2 local;
    std::optional<glm::vec2> global;   // none: round trip only
  };
  const Case cases[] = {
      {"plain", {}, {}, {{10, 20}, {100, 50}}, {100, 50}, glm::vec2{110, 70}},
      {"scale turns about the pivot", {}, {}, {{10, 20}, {100, 50}, {0.5f, 0.5f}, false, {2, 2}}, {0, 0},
       glm::vec2{-40, -5}},
      {"the anchor places the pivot at xy", {}, {}, {{100, 100}, {100, 50}, {0.5f, 0.5f}, true}, {0, 0},
       glm::vec2{50, 75}},
      {"the anchor point itself", {}, {}, {{100, 100}, {100, 50}, {0.5f, 0.5f}, true}, {50, 25},
       glm::vec2{100, 100}},
      {"a quarter turn is clockwise on screen", {}, {}, {{100, 100}, {100, 50}, {0, 0}, false, {1, 1}, 90},
       {100, 0}, glm::vec2{100, 200}},
      {"a turn about the centre", {}, {}, {{200, 200}, {100, 50}, {0.5f, 0.5f}, true, {1, 1}, 90}, {0, 0},
       glm::vec2{225, 150}},
      {"a scaled parent", {{100, 0}, {100, 100}, {0, 0}, false, {2, 2}}, {}, {{10, 10}, {10, 10}}, {5, 5},
       glm::vec2{130, 30}},
      {"a turned parent", {{500, 500}, {100, 100}, {0, 0}, false, {1, 1}, 180}, {}, {{10, 0}, {10, 10}}, {0, 0},
       glm::vec2{490, 500}},
      {"a scrolled parent", {{0, 50}, {100, 100}}, 300.0f, {{0, 500}, {10, 10}}, {0, 0}, glm::vec2{0, 250}},
      {"everything at once", {{300, 400}, {200, 300}, {0.2f, 0.8f}, true, {1.5f, 0.5f}, -45}, 40.0f,
       {{30, 90}, {80, 60}, {0.3f, 0.7f}, false, {-1.2f, 2}, 30}, {17, 41}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& parent = make(c.parent);
    if (c.scrollY) {
      parent.setOverflow(gui::Overflow::Scroll);
      // An object at y 1000 makes the content far taller than the parent, so the scroll positions
      // of 300 and 40 are within reach.
      make<gui::UIComponent>(Pose{{0, 1000}, {1, 1}}, &parent);   // content to scroll over
    }
    auto& child = make(c.child, &parent);
    if (c.scrollY) {
      // Scrolling comes after both children are in place, since the content sets how far the
      // parent can scroll.
      parent.setScrollPosition({0, *c.scrollY});
      // Stops here if the position was not taken as given; the expected points below would then be
      // wrong for a reason that has nothing to do with the mapping.
      ASSERT_FLOAT_EQ(parent.scrollPosition().y, *c.scrollY);
    }
    glm::vec2 global = child.localToGlobal(c.local);
    if (c.global) expectNear(global, *c.global, "localToGlobal");
    // The way back is checked for every case, including the combined one that has no expected
    // global point.
    expectNear(child.globalToLocal(global), c.local, "globalToLocal undoes it");
    // The third coordinate of 1 makes the matrix apply its translation as well as its scale and
    // rotation.
    glm::vec3 m = child.localToGlobalTransform() * glm::vec3(c.local, 1);
    expectNear({m.x, m.y}, global, "the matrix says the same");
    // Removes the case's objects, so they do not pile up under the root.
    parent.dispose();
  }
}

TEST_F(GuiTransformTest, ATurnedPivotedButtonIsHitWhereItIsDrawn) {
  // 200 x 40, centred on (500, 500) and turned upright: drawn over x 480..520, y 400..600.
  auto& button = make<gui::UIButton>({{500, 500}, {200, 40}, {0.5f, 0.5f}, true, {1, 1}, 90});
  // The unturned box would cover x 400..600 and y 480..520. This point and the next each lie in
  // just one of the two boxes, so a hit test that ignored the rotation would fail both.
  EXPECT_EQ(root().hitTest({500, 580}), &button) << "inside the turned box, outside the unturned one";
  EXPECT_EQ(root().hitTest({580, 500}), nullptr) << "inside the unturned box only";
  EXPECT_EQ(root().tapObject(button), &button);

  // Scaled to nothing on one axis: drawn nowhere, hit nowhere, and no crash.
  button.setScale(0, 1);
  EXPECT_EQ(root().hitTest({500, 500}), nullptr);
  // A scale of 0 flattens the object and cannot be undone, so there is no local point to return
  // and the result is NaN.
  EXPECT_TRUE(std::isnan(button.globalToLocal({500, 500}).x));
  // Comparisons with NaN are false, so a bounds check that only looks for a point beyond an edge
  // would accept it. This pins down that it counts as outside.
  EXPECT_FALSE(button.containsLocal(button.globalToLocal({500, 500})));
}

// The frame covers 0..100. The point (160, 10) lies on the outside button, (20, 20) on the inside
// one, and (90, 90) on the frame's bare area.
TEST_F(GuiTransformTest, AClippingComponentHidesWhatLiesOutsideItFromTouches) {
  auto& frame = make(Pose{{0, 0}, {100, 100}});
  auto& inside = make<gui::UIButton>({{10, 10}, {50, 50}}, &frame);
  auto& outside = make<gui::UIButton>({{150, 0}, {50, 50}}, &frame);
  struct Case {
    gui::Overflow overflow;
    bool opaque;
    glm::vec2 at;
    gui::UIObject* hit;
  };
  // Being opaque lets the frame itself catch a touch on its bare area, but does not extend it:
  // outside its box the touch still hits nothing.
  const Case cases[] = {
      {gui::Overflow::Visible, false, {160, 10}, &outside},
      {gui::Overflow::Hidden, false, {160, 10}, nullptr},
      {gui::Overflow::Scroll, false, {160, 10}, nullptr},
      {gui::Overflow::Hidden, false, {20, 20}, &inside},
      {gui::Overflow::Hidden, false, {90, 90}, nullptr},
      {gui::Overflow::Hidden, true, {90, 90}, &frame},
      {gui::Overflow::Hidden, true, {160, 10}, nullptr},
  };
  // The cases share one frame, so each sets both the overflow and the opacity.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.overflow)) + (c.opaque ? " opaque" : "") + " at " +
                 std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    frame.setOverflow(c.overflow);
    frame.setOpaque(c.opaque);
    EXPECT_EQ(root().hitTest(c.at), c.hit);
  }
}

}  // namespace
