// The UI value tween beyond numbers: 2D points, the sine eases, pause and
// resume, and silence in ticks in which its time does not move on. The
// engine steps 1/32 s so that frame counts give exact times.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec2.hpp>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/gui/UITween.h"

namespace {

// The step is a power of two, so a float holds the sum of many steps without rounding: 16 frames
// are exactly 0.5 s and 32 are exactly 1 s. The exact counts and values in these tests rest on
// that.
class GuiTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions options;
    options.simulatedStep = 1.0 / 32.0;
    m_engine = std::make_unique<engine::Engine>(options);
  }
  void TearDown() override {
    // The time scale is set through a static call and not on the engine object, so a test that
    // changed it must not leave it behind.
    engine::Time::setTimeScale(1);
    // The engine goes first, because the check after it expects no registered object to outlive
    // it. A tween that was left over would be counted there.
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u);
  }
  void frames(int n) { m_engine->runFrames(n); }

 private:
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(GuiTweenTest, APointTweenMovesBothCoordinates) {
  std::vector<glm::vec2> points;
  int done = 0;
  gui::UITween::to(glm::vec2(1480, 300), glm::vec2(-400, 100), 1.0f)
      .onUpdate([&](glm::vec2 p) { points.push_back(p); })
      .onComplete([&] { ++done; });
  frames(16);
  // The tween already moves in the first frame, so 16 frames give 16 points. Halfway, x is 1480 -
  // 1880 * 0.5 = 540 and y is 300 - 200 * 0.5 = 200.
  ASSERT_EQ(points.size(), 16u);
  EXPECT_FLOAT_EQ(points.back().x, 540);
  EXPECT_FLOAT_EQ(points.back().y, 200);
  frames(16);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(points.back(), glm::vec2(-400, 100)) << "ends exactly on the target";
  EXPECT_EQ(points.size(), 32u);

  // A number tween hands a point callback (value, 0), a point tween a number callback its x.
  float x = 0;
  // The start value of -1 in both coordinates makes sure that the 0 found in y was written by the
  // callback.
  glm::vec2 p{-1};
  gui::UITween::to(0, 8, 0.5f).onUpdate([&](glm::vec2 v) { p = v; });
  gui::UITween::to(glm::vec2(2, 3), glm::vec2(4, 5), 0.5f).onUpdate([&](float v) { x = v; });
  frames(16);
  EXPECT_EQ(p, glm::vec2(8, 0));
  EXPECT_FLOAT_EQ(x, 4);
}

TEST_F(GuiTweenTest, SineEases) {
  constexpr float pi = std::numbers::pi_v<float>;
  // The expected values follow sin(t * pi / 2) and (1 - cos(pi * t)) / 2. At t = 0.5 the first
  // gives about 0.707, and at t = 0.25 the second gives about 0.146.
  struct Case {
    gui::Ease ease;
    float t, expected;
  } cases[] = {
      {gui::Ease::OutSine, 0, 0},       {gui::Ease::OutSine, 0.5f, std::sin(pi / 4)}, {gui::Ease::OutSine, 1, 1},
      {gui::Ease::InOutSine, 0, 0},     {gui::Ease::InOutSine, 0.25f, 0.5f * (1 - std::cos(pi / 4))},
      {gui::Ease::InOutSine, 0.5f, 0.5f}, {gui::Ease::InOutSine, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(gui::applyEase(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST_F(GuiTweenTest, NoUpdateInTicksWithoutTime) {
  struct Case {
    const char* what;
    float duration;
    bool ignoreTimeScale;
    int silentFrames;   // updates in the frames at time scale 0
  };
  const Case cases[] = {
      {"a running tween", 1.0f, false, 0},
      {"a zero-length tween waits for time", 0.0f, false, 0},
      {"a tween on unscaled time runs on", 1.0f, true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int updates = 0, done = 0;
    engine::Time::setTimeScale(0);
    // The callbacks capture counters that live for one round of the loop, so the tween has to
    // finish within that round.
    gui::UITween::to(0, 1, c.duration)
        .setIgnoreTimeScale(c.ignoreTimeScale)
        .onUpdate([&](float) { ++updates; })
        .onComplete([&] { ++done; });
    frames(8);
    EXPECT_EQ(updates, c.silentFrames);
    engine::Time::setTimeScale(1);
    // Forty frames are 1.25 s, enough for the longest duration of 1 s. The tween on unscaled time
    // has used eight of its 32 frames by now and needs only 24 more.
    frames(40);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(GuiTweenTest, PauseAndResumeKeepTheRemainingTime) {
  std::vector<float> values;
  int done = 0;
  gui::UITween& tween = gui::UITween::to(0, 100, 1.0f).onUpdate([&](float v) { values.push_back(v); }).onComplete([&] {
    ++done;
  });
  core::WeakRef<gui::UITween> ref(&tween);
  frames(8);
  tween.setPaused(true);
  EXPECT_TRUE(tween.paused());
  // The pause lasts 2 s, twice the whole duration, so a tween that counted paused time would have
  // completed by now.
  frames(64);
  EXPECT_EQ(values.size(), 8u) << "silent while paused";
  EXPECT_FLOAT_EQ(tween.elapsed(), 0.25f);
  EXPECT_FLOAT_EQ(tween.value(), 25);
  EXPECT_EQ(done, 0);

  tween.setPaused(false);
  frames(1);
  // Nine moving frames are 9/32 of the way, and 100 * 9 / 32 is 28.125.
  EXPECT_FLOAT_EQ(values.back(), 28.125f) << "goes on from where it stood";
  // This makes 31 of the 32 moving frames, so the tween must still be one step short of its end.
  frames(22);
  EXPECT_EQ(done, 0) << "0.75 s remained at the pause";
  frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(values.back(), 100);
  // The finished tween is released by the end of this frame. From here on the reference to it is
  // no longer valid and only the weak one may be used.
  frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
