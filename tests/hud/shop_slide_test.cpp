// The slide check: the knob follows the finger only inside its rectangle,
// the bar's fill follows the knob, and only a release at nine tenths or
// more passes the check. The knob always goes back to its start.

#include <gtest/gtest.h>

#include "ShopFixture.h"

namespace {

using namespace shop_test;

class ShopSlideTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    products(gradeTwenty());
    openShop();
    item(0)->dispatchClick();
    frames(1);
  }
  gui::UIObject& knob() { return *ui()->VerifyBtn; }
  glm::vec2 knobCentre() { return knob().localToGlobal({knob().width() / 2, knob().height() / 2}); }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  float barX() { return ui()->MaskImg->x(); }
  float barWidth() { return ui()->MaskImg->width(); }
};

TEST_F(ShopSlideTest, TheKnobStaysInItsRectangleAndTheFillFollowsIt) {
  const glm::vec2 start{knob().x(), knob().y()};
  EXPECT_EQ(start, view()->InitDragPos);
  EXPECT_TRUE(knob().draggable());
  struct Case {
    const char* name;
    glm::vec2 by;      // finger movement from the knob's centre
    float x;           // where the knob stands
    float fill;
  } cases[] = {
      {"half-way", {320, 0}, 160 + 320, 0.5f},
      {"past the right end", {2000, 0}, 160 + 640, 1.0f},
      {"left of the start", {-500, 0}, 160, 0.0f},
      {"up and down do not move it", {64, -300}, 160 + 64, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec2 from = knobCentre();
    ASSERT_EQ(root().touchBegin(from), &knob());
    root().touchMove(from + c.by * 0.5f);
    root().touchMove(from + c.by);
    EXPECT_FLOAT_EQ(knob().x(), c.x);
    EXPECT_FLOAT_EQ(knob().y(), start.y);
    EXPECT_NEAR(ui()->MaskImg->fillAmount(), c.fill, 1e-5);
    knob().setXY(start.x, start.y);   // back without a release, which would judge the slide
    root().touchEnd(from);
    frames(1);
  }
}

TEST_F(ShopSlideTest, OnlyAReleaseAtNineTenthsOrMorePassesTheCheckAndTheKnobAlwaysReturns) {
  struct Case {
    float fill;
    const char* check;
    const char* page;
  } cases[] = {{0.89f, "打开", "默认"}, {0.9f, "关闭", "支付"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    ui()->Page->setSelectedPage("默认");
    ui()->YanZheng->setSelectedPage("打开");
    frames(1);
    const glm::vec2 from = knobCentre();
    ASSERT_EQ(root().touchBegin(from), &knob());
    root().touchMove(from + glm::vec2{c.fill * barWidth(), 0});
    EXPECT_NEAR(ui()->MaskImg->fillAmount(), c.fill, 1e-5);
    root().touchEnd(from + glm::vec2{c.fill * barWidth(), 0});
    frames(1);
    EXPECT_EQ(ui()->YanZheng->selectedPage(), c.check);
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ((glm::vec2{knob().x(), knob().y()}), view()->InitDragPos) << "the knob returns";
    EXPECT_FLOAT_EQ(ui()->MaskImg->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(knob().x(), barX());
  }
}

}  // namespace
