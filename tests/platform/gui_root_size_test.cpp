// The root turns with the device screen: 1080 x 1920 in portrait, 1920 x
// 1080 from the frame in which the screen has turned to landscape, already
// before that frame's updates (a window opened when the turn is reported
// is laid out on the turned root), and children that stretch with it follow.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Screen.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

using engine::ScreenOrientation;

/// Writes down the root's size in the first update that sees the screen wide.
class TurnWatcher : public engine::Component {
 public:
  // Zero doubles as "not written yet": the x == 0 test in onUpdate keeps the first wide update's
  // size, so later frames cannot overwrite it.
  glm::vec2 seen{0.0f};
  void onUpdate() override {
    const engine::Screen& screen = engine::Screen::current();
    if (seen.x == 0 && screen.width() > screen.height())
      seen = {gui::UIRoot::inst().width(), gui::UIRoot::inst().height()};
  }
};

// The root is looked up at each call and not kept from a SetUp, so a test can shape the screen
// before its own first use of the UI. AUIStartedInLandscapeStartsTurned depends on that.
class GuiRootSizeTest : public EngineTest {
 protected:
  engine::Screen& screen() { return eng().screen(); }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  glm::vec2 rootSize() { return {root().width(), root().height()}; }
};

TEST_F(GuiRootSizeTest, TheRootTurnsWithTheScreenBeforeTheFramesUpdates) {
  EXPECT_EQ(rootSize(), glm::vec2(1080, 1920));
  // Added while the screen is still tall, so that its onUpdate runs in the very frame of the turn.
  auto& watcher = eng().createObject("watcher").addComponent<TurnWatcher>();
  auto& layer = addUIObject(0, 0, 1080, 1920);
  layer.setStretchWithParent(true);
  auto& window = addUIObject(0, 0, 1080, 1920);

  // With a delay of 3 the screen is still tall after three frames and turns in the fourth, which
  // is why the frames are run as 3 and then 1.
  screen().setSwitchDelayFrames(3);
  screen().requestOrientation(ScreenOrientation::LandscapeLeft);
  frames(3);
  EXPECT_EQ(rootSize(), glm::vec2(1080, 1920)) << "not before the screen has turned";
  frames(1);
  EXPECT_EQ(screen().width(), 1920);
  EXPECT_EQ(rootSize(), glm::vec2(1920, 1080));
  EXPECT_EQ(watcher.seen, glm::vec2(1920, 1080)) << "the update that saw the turn saw the turned root";
  EXPECT_EQ(glm::vec2(layer.width(), layer.height()), glm::vec2(1920, 1080)) << "a stretching child follows";
  EXPECT_EQ(glm::vec2(window.width(), window.height()), glm::vec2(1080, 1920)) << "a plain child keeps its size";

  screen().requestOrientation(ScreenOrientation::Portrait);
  // The delay of 3 still holds, so five frames cover the turn back with one to spare.
  frames(5);
  EXPECT_EQ(rootSize(), glm::vec2(1080, 1920));
  EXPECT_EQ(glm::vec2(layer.width(), layer.height()), glm::vec2(1080, 1920));
}

TEST_F(GuiRootSizeTest, OnlyATurnOfTheScreensShapeTurnsTheRoot) {
  struct Case {
    const char* what;
    bool rotates;
    ScreenOrientation first, then;
    glm::vec2 root;   // after both requests
  };
  const Case cases[] = {
      {"one landscape to the other", true, ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
       {1920, 1080}},
      {"portrait upside down", true, ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown, {1080, 1920}},
      {"a screen that never rotates", false, ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
       {1080, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rotation goes on first so that the way back to portrait works; the case's own setting comes
    // only after that. Each case thus starts from a tall root, whatever the one before left.
    screen().setRotates(true);
    screen().requestOrientation(ScreenOrientation::Portrait);
    frames(5);
    // Fatal on purpose: from any other starting size the case's result would say nothing.
    ASSERT_EQ(rootSize(), glm::vec2(1080, 1920));
    screen().setRotates(c.rotates);
    screen().setSwitchDelayFrames(0);
    screen().requestOrientation(c.first);
    frames(2);
    screen().requestOrientation(c.then);
    frames(2);
    EXPECT_EQ(rootSize(), c.root);
  }
}

TEST_F(GuiRootSizeTest, ASizeSetInCodeStaysUntilTheNextTurn) {
  screen().setSwitchDelayFrames(0);
  screen().requestOrientation(ScreenOrientation::LandscapeLeft);
  frames(2);
  root().setContentScaleFactor(1280, 720);
  frames(3);
  EXPECT_EQ(rootSize(), glm::vec2(1280, 720));
  // A tall root on a wide screen: the mismatch alone changes nothing, only a turn of the screen
  // does.
  root().setContentScaleFactor(200, 300);
  frames(3);
  EXPECT_EQ(rootSize(), glm::vec2(200, 300)) << "kept while the screen keeps its shape";
  screen().requestOrientation(ScreenOrientation::Portrait);
  frames(2);
  EXPECT_EQ(rootSize(), glm::vec2(200, 300)) << "already tall: a turn to portrait leaves it";
  // The turn swaps the size set in code, 200 x 300 to 300 x 200, and does not go back to 1920 x
  // 1080.
  screen().requestOrientation(ScreenOrientation::LandscapeRight);
  frames(2);
  EXPECT_EQ(rootSize(), glm::vec2(300, 200));
}

TEST_F(GuiRootSizeTest, AUIStartedInLandscapeStartsTurned) {
  // This has to come before the first rootSize(), which makes the root. No frame runs in between,
  // so the wide size comes from the making and not from a turn noticed later.
  screen().setSize(1920, 1080);
  EXPECT_EQ(rootSize(), glm::vec2(1920, 1080)) << "the first use of the UI made the root";
}

}  // namespace
