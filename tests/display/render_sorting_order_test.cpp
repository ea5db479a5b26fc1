// Siblings are drawn by sorting order, as they are hit: a higher order
// paints over a later child, equal orders keep child order.

#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace {

TEST_F(RenderTest, SiblingsDrawBySortingOrderAsTheyAreHit) {
  auto& layer = make(0, 0, kStageW, kStageH);
  auto& burst = rect(20, 20, 100, 100, kRed, &layer);
  rect(60, 60, 100, 100, kGreen, &layer);
  draw();
  EXPECT_EQ(px(80, 80), kGreen) << "no orders: the later child on top";

  burst.setSortingOrder(1000);
  draw();
  EXPECT_EQ(px(80, 80), kRed) << "the higher order paints over the later child";
  EXPECT_EQ(px(140, 140), kGreen);
  EXPECT_EQ(px(30, 30), kRed);
}

}  // namespace
