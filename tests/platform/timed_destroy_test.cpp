// Destroying an object after some seconds of game time: when it goes, time
// scale 0 holding it, and an object destroyed before its time.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "Probe.h"
#include "support/EngineTest.h"

namespace {

class TimedDestroyTest : public EngineTest {};

TEST_F(TimedDestroyTest, TheObjectGoesAtTheEndOfTheFrameItsTimeComesIn) {
  struct Case {
    double seconds;
    int lastFrameAlive;   // frames of 1/30 s after the call that it survives
  };
  const Case cases[] = {{1.5, 44}, {2.0, 59}, {0.05, 1}, {0.0, 0}, {-1.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    engine::SceneObject& o = eng().createObject("spark");
    core::WeakRef<engine::SceneObject> ref(&o);
    eng().createObject("child").transform().setParent(&o.transform());
    eng().destroy(o, c.seconds);
    if (c.lastFrameAlive > 0) {
      frames(c.lastFrameAlive);
      EXPECT_NE(ref.get(), nullptr);
    }
    frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(eng().find("child"), nullptr) << "its subtree goes with it";
  }
}

TEST_F(TimedDestroyTest, TimeScaleZeroHoldsTheTimer) {
  engine::SceneObject& o = eng().createObject("spark");
  core::WeakRef<engine::SceneObject> ref(&o);
  engine::destroy(o, 1.5);
  frames(30);   // 1 s
  engine::Time::setTimeScale(0);
  frames(300);
  ASSERT_NE(ref.get(), nullptr);
  engine::Time::setTimeScale(1);
  frames(14);
  EXPECT_NE(ref.get(), nullptr);
  frames(1);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(TimedDestroyTest, AnObjectDestroyedEarlierEndsOnce) {
  probe::Journal journal;
  engine::SceneObject& o = eng().createObject("spark");
  o.addComponent<probe::Probe>(journal, "spark");
  engine::destroy(o, 1.0);
  engine::destroy(o, 3.0);   // a second timer changes nothing
  frames(3);
  eng().destroy(o);
  frames(60);
  EXPECT_EQ(journal.of("onDestroy"), std::vector<std::string>{"spark.onDestroy"});
  // A new object must not be taken for the old one when the timers come due.
  engine::SceneObject& next = eng().createObject("spark");
  core::WeakRef<engine::SceneObject> ref(&next);
  frames(120);
  EXPECT_NE(ref.get(), nullptr);
}

}  // namespace
