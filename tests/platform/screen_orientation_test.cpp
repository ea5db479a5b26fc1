// The screen's orientation is the requested one at once; its size turns
// only after the switch delay, and only for a change between portrait and
// landscape on a screen that rotates.

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "support/EngineTest.h"

namespace {

using engine::ScreenOrientation;

class ScreenOrientationTest : public EngineTest {
 protected:
  engine::Screen& screen() { return eng().screen(); }
};

TEST_F(ScreenOrientationTest, OrientationAtOnceSizeAfterTheDelay) {
  screen().setSwitchDelayFrames(3);
  screen().requestOrientation(ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(screen().orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(screen().width(), 1080) << "the size is still the portrait one";
  frames(3);
  EXPECT_EQ(screen().width(), 1080);
  frames(1);
  EXPECT_EQ(screen().width(), 1920);
  EXPECT_EQ(screen().height(), 1080);
}

TEST_F(ScreenOrientationTest, ChangesThatKeepTheShapeOrDoNotRotateLeaveTheSize) {
  struct Case {
    const char* what;
    bool rotates;
    ScreenOrientation first, then;
    int width;   // after both requests and their delays
  };
  const Case cases[] = {
      {"landscape to the other landscape", true, ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
       1920},
      {"portrait upside down", true, ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown, 1080},
      {"a screen that never rotates", false, ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
       1080},
  };
  for (const Case& c : cases) {
    screen().setSize(1080, 1920);
    screen().requestOrientation(ScreenOrientation::Portrait);
    frames(5);
    screen().setRotates(c.rotates);
    screen().setSwitchDelayFrames(0);
    screen().requestOrientation(c.first);
    frames(2);
    screen().requestOrientation(c.then);
    EXPECT_EQ(screen().orientation(), c.then) << c.what;
    frames(2);
    EXPECT_EQ(screen().width(), c.width) << c.what;
    screen().setRotates(true);
  }
}

}  // namespace
