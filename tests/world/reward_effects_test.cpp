// The reward flights: the quadratic curve the coins follow; a coin's frame
// count (N-1 steps, gone on the N-th, never on its end, calling back only
// once it is gone, at any time scale) with its bend drawn in radians; and the
// heart's straight flight and shrink on game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/KeepAlive.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/effects/BezierUtils.h"
#include "world/effects/CoinEffect.h"
#include "world/effects/LifeEffect.h"

namespace {

class RewardEffects : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }
  /// The live objects of that item on the top layer.
  static std::vector<gui::UIObject*> onTop(const char* item) {
    std::vector<gui::UIObject*> found;
    const std::string url = gui::UIPackage::getItemURL("ViewCom", item);
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (!child->isDisposed() && child->resourceURL() == url) found.push_back(child);
    return found;
  }
};

TEST(BezierUtils, TheCurveIsQuadraticThroughItsThreeControlPoints) {
  const glm::vec2 p0{0, 0}, p1{100, 200}, p2{300, 0};
  struct Case {
    float t;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {0.0f, p0},
      {1.0f, p2},
      {0.5f, {125, 100}},       // 0.25 p0 + 0.5 p1 + 0.25 p2
      {0.25f, {56.25f, 75}},    // 0.5625 p0 + 0.375 p1 + 0.0625 p2; a cubic through these points would differ
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const glm::vec2 p = BezierUtils::CalculateCubicBezierPoint(c.t, p0, p1, p2);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4);
  }
}

TEST_F(RewardEffects, ACoinStepsOnNMinus1FramesIsGoneOnTheNthAndCallsBackAfterward) {
  const glm::vec2 start{540, 1500}, end{120, 80};
  for (double timeScale : {1.0, 0.0}) {   // the coins of a paused card still land
    SCOPED_TRACE(timeScale);
    engine::Time::setTimeScale(timeScale);
    Utils::seedRandom(11);
    int calls = 0;
    bool coinShownAtCall = true;
    auto made = std::make_shared<CoinEffect>(start, end, [&] {
      ++calls;
      coinShownAtCall = !onTop("CoinGroup").empty();
    });
    made->start();
    std::weak_ptr<CoinEffect> effect = made;
    made.reset();
    ASSERT_FALSE(effect.expired()) << "the effect keeps itself";
    auto held = effect.lock();
    const int n = held->m_defualtNum;
    const double a = held->angle, r = held->m_r;
    held.reset();
    ASSERT_EQ(onTop("CoinGroup").size(), 1u);
    gui::UIObject* coin = onTop("CoinGroup").front();
    EXPECT_EQ(glm::vec2(coin->x(), coin->y()), start);

    // The bend point, with the whole-number angle read as radians: 150 rad and 150 degrees point in
    // unrelated directions, so a degree reading misses these points by hundreds of pixels.
    const glm::dvec2 bend{start.x + r * std::cos(a), start.y + r * std::sin(a)};
    for (int k = 1; k < n; ++k) {
      frames(1);
      SCOPED_TRACE(k);
      const double t = static_cast<double>(k) / n, u = 1 - t;
      const glm::dvec2 expected = u * u * glm::dvec2(start) + 2 * t * u * bend + t * t * glm::dvec2(end);
      ASSERT_EQ(onTop("CoinGroup").size(), 1u);
      EXPECT_NEAR(coin->x(), expected.x, 1e-2);
      EXPECT_NEAR(coin->y(), expected.y, 1e-2);
      EXPECT_NE(glm::vec2(coin->x(), coin->y()), end) << "a coin never stands on its end";
      EXPECT_EQ(calls, 0);
    }
    frames(1);
    EXPECT_TRUE(onTop("CoinGroup").empty());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(coinShownAtCall) << "the callback runs once the coin is gone";
    EXPECT_TRUE(effect.expired());
    EXPECT_EQ(core::KeepAlive::count(), 0u);
    frames(3);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(RewardEffects, EachCoinDrawsItsBendAndStepCountFromTheirWholeRanges) {
  // Bounds taken as inclusive where the game's are exclusive (or the other way round) show up as a missing
  // or an extra extreme over this many coins.
  Utils::seedRandom(3);
  int minAngle = 1000, maxAngle = -1, minR = 1000, maxR = -1, minN = 1000, maxN = -1;
  for (int i = 0; i < 1000; ++i) {
    auto coin = std::make_shared<CoinEffect>(glm::vec2(0, 0), glm::vec2(10, 10), nullptr);
    coin->start();
    EXPECT_EQ(coin->angle, std::floor(coin->angle));
    EXPECT_EQ(coin->m_r, std::floor(coin->m_r));
    minAngle = std::min(minAngle, static_cast<int>(coin->angle));
    maxAngle = std::max(maxAngle, static_cast<int>(coin->angle));
    minR = std::min(minR, static_cast<int>(coin->m_r));
    maxR = std::max(maxR, static_cast<int>(coin->m_r));
    minN = std::min(minN, coin->m_defualtNum);
    maxN = std::max(maxN, coin->m_defualtNum);
  }
  EXPECT_EQ(minAngle, 135);
  EXPECT_EQ(maxAngle, 224);
  EXPECT_EQ(minR, 200);
  EXPECT_EQ(maxR, 399);
  EXPECT_EQ(minN, 20);
  EXPECT_EQ(maxN, 29);
  frames(30);
  EXPECT_TRUE(onTop("CoinGroup").empty()) << "every coin has landed by its 29th frame";
}

TEST_F(RewardEffects, AHeartFliesAt500PixelsASecondShrinksOverASecondThenCallsBackAndGoes) {
  const glm::vec2 start{100, 100}, end{400, 500};   // 500 pixels apart: a one-second flight
  int calls = 0;
  std::make_shared<LifeEffect>(start, end, [&] { ++calls; })->start();
  ASSERT_EQ(onTop("lifemc").size(), 1u);
  gui::UIObject* heart = onTop("lifemc").front();
  EXPECT_EQ(glm::vec2(heart->x(), heart->y()), start);

  frames(15);
  EXPECT_NEAR(heart->x(), 250, 0.5);
  EXPECT_NEAR(heart->y(), 300, 0.5);
  engine::Time::setTimeScale(0);
  frames(10);
  EXPECT_NEAR(heart->x(), 250, 0.5) << "the flight runs on game time";
  engine::Time::setTimeScale(1);

  ASSERT_TRUE(eng().runUntil([&] { return heart->x() == end.x && heart->y() == end.y; }, 20));
  EXPECT_EQ(heart->scaleX(), 1.0f);
  frames(15);   // half the shrink, eased quad-out: 1 - (1 - 0.25)
  EXPECT_NEAR(heart->scaleX(), 0.25f, 0.02f);
  EXPECT_EQ(heart->scaleY(), heart->scaleX());
  EXPECT_EQ(calls, 0);

  ASSERT_TRUE(eng().runUntil([&] { return calls > 0; }, 20));
  EXPECT_TRUE(onTop("lifemc").empty());
  EXPECT_EQ(core::KeepAlive::count(), 0u);
  frames(3);
  EXPECT_EQ(calls, 1);
}

}  // namespace
