// Screen orientation, the keyboard poll and the back-key stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/device/KeyboardService.h"
#include "framework/device/ScreenService.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::Key;
using engine::ScreenOrientation;

// Sets keys and screen size on the simulated engine, steps frames, and checks which callbacks ran
// and in what order. A key press is only noticed when a later frame polls it, so each press is
// followed by at least one frame. The keyboard tests collect the tags of their handlers in one
// shared list, which they clear between steps.
class DeviceTest : public EngineTest {
 protected:
  void press(Key key) { eng().input().press(key); }
  void release(Key key) { eng().input().release(key); }
  std::vector<std::string> calls;
  // The tag is copied into the handler, but the list is reached through the fixture. A test that
  // wants to remove its handler later has to keep the returned object.
  core::Handler<Key> recorder(std::string tag) {
    return core::Handler<Key>([this, tag](Key) { calls.push_back(tag); });
  }
};

TEST_F(DeviceTest, AnOrientationAlreadyInPlaceCallsBackAtOnce) {
  ScreenService& screen = ScreenService::Instance();
  EXPECT_EQ(screen.sceneObject().name(), "ScreenService");
  EXPECT_EQ(screen.DefaultLongSide, 1920);
  EXPECT_EQ(screen.DefaultShortSide, 1080);
  int called = 0;
  // No frame is stepped here, so the count of 1 shows that the callback ran before the call
  // returned.
  screen.SetScreenOrientation(ScreenOrientation::Portrait, [&] { ++called; });
  EXPECT_EQ(called, 1) << "inside the call";
  EXPECT_FALSE(screen.isEx);
}

TEST_F(DeviceTest, ASwitchCallsBackInTheFrameBothDimensionsChanged) {
  ScreenService& screen = ScreenService::Instance();
  eng().screen().setSwitchDelayFrames(3);
  int called = 0, calledInFrame = 0;
  screen.SetScreenOrientation(ScreenOrientation::LandscapeLeft, [&] {
    ++called;
    calledInFrame = eng().clock().frameCount;
  });
  // The flag stays set while a switch is awaited, and so it is still set at the end, where the
  // screen never turns.
  EXPECT_TRUE(screen.isEx);
  frames(10);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(eng().screen().width(), 1920);
  EXPECT_EQ(calledInFrame, 4) << "the screen turns at the start of frame 4; the service sees it in that frame";

  // A device that never reports the change never calls back.
  eng().screen().setRotates(false);
  screen.SetScreenOrientation(ScreenOrientation::Portrait, [&] { ++called; });
  frames(30);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(screen.isEx);
}

TEST_F(DeviceTest, ListenersFireByPriorityOnDownUpAndWhileHeld) {
  KeyboardService& keys = KeyboardService::Instance();
  // The third argument asks for calls while the key is held, the fourth picks down (0) or up (1),
  // and the last is the priority, higher first.
  keys.addListener(Key::Space, recorder("down5"), false, 0, 5);
  keys.addListener(Key::Space, recorder("down10"), false, 0, 10);
  keys.addListener(Key::Space, recorder("up"), false, 1, 0);
  keys.addListener(Key::Space, recorder("held"), true, 0, 0);
  // Held combined with up matches nothing: this tag must not appear at any step.
  keys.addListener(Key::Space, recorder("never"), true, 1, 0);
  frames(1);
  press(Key::Space);
  frames(1);
  // The held listener comes first although its priority is 0, so priority orders listeners only
  // within their own kind.
  EXPECT_EQ(calls, (std::vector<std::string>{"held", "down10", "down5"}));
  calls.clear();
  frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"held", "held"}));
  calls.clear();
  release(Key::Space);
  frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"up"});
}

TEST_F(DeviceTest, ARemovedListenerIsDroppedAtTheNextPollButStillHearsTheCurrentOne) {
  KeyboardService& keys = KeyboardService::Instance();
  // Kept in a variable because removal needs the same handler that was added.
  auto late = recorder("late");
  auto early = recorder("early");
  keys.addListener(Key::A, core::Handler<Key>([&](Key) {
                     calls.push_back("first");
                     // Removing during the poll must not disturb the round in progress, so "late"
                     // is still heard once. The listener on B was removed before any poll and is
                     // never heard.
                     keys.removeListener(Key::A, late);
                   }),
                   false, 0, 10);
  keys.addListener(Key::A, late, false, 0, 0);
  keys.addListener(Key::B, early, false, 0, 0);
  keys.removeListener(Key::B, early);
  frames(1);
  press(Key::A);
  press(Key::B);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
  calls.clear();
  // The key has to come up first, or the second press would not count as a new one.
  release(Key::A);
  frames(1);
  press(Key::A);
  frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(DeviceTest, ThePollRunsOnceInEveryCountedFrameOfItsLoopingTimer) {
  KeyboardService& keys = KeyboardService::Instance();
  int polls = 0;
  keys.addListener(Key::Z, core::Handler<Key>([&](Key) { ++polls; }), true, 0, 0);
  frames(1);
  press(Key::Z);
  frames(5);
  // The frame of the press counts as held too, so five frames give five polls.
  EXPECT_EQ(polls, 5);
  // At time scale 0 the game-time timer counts no new time, but each frame
  // so far carried about a frame's length less one period into its balance:
  // that balance covers many more periods, so the poll goes on once a frame.
  engine::Time::setTimeScale(0);
  frames(5);
  int pollsWhilePaused = polls - 5;
  EXPECT_EQ(pollsWhilePaused, 5);
  engine::Time::setTimeScale(1);
  frames(2);
  EXPECT_EQ(polls - 5 - pollsWhilePaused, 2);
  // The key is still down, so only the stopped poll can keep the count from rising.
  keys.stop();
  frames(3);
  EXPECT_EQ(polls - 5 - pollsWhilePaused, 2);
}

TEST_F(DeviceTest, TheBackKeyGoesToTheNewestHandler) {
  KeyBoardBackMgr& back = KeyBoardBackMgr::Instance();
  std::vector<std::string> seen;
  // Named handlers, because unregistering has to pass the same handler again.
  core::Handler<> a([&] { seen.push_back("A"); });
  core::Handler<> b([&] { seen.push_back("B"); });
  back.RegisKeyBoard(a);
  back.RegisKeyBoard(b);
  auto pressBack = [&] {
    press(Key::Escape);
    frames(1);
    release(Key::Escape);
    frames(1);
  };
  frames(1);
  pressBack();
  EXPECT_EQ(seen, std::vector<std::string>{"B"});
  EXPECT_TRUE(log.contains("back handlers: 2"));
  back.UnRegisKeyBoard(b);
  pressBack();
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "A"}));

  // Registered twice, removed once: still registered once.
  back.RegisKeyBoard(b);
  back.RegisKeyBoard(b);
  back.UnRegisKeyBoard(b);
  pressBack();
  EXPECT_EQ(seen.back(), "B");
  // This takes out the remaining entry of b; with a gone as well, a back press reaches nobody.
  back.UnRegisKeyBoard(b);
  back.UnRegisKeyBoard(a);
  seen.clear();
  pressBack();
  EXPECT_TRUE(seen.empty());
}

TEST_F(DeviceTest, AHandlerWhoseScreenIsGoneDoesNotSwallowTheBackKey) {
  struct Screen : engine::Component {
    int backs = 0;
    void onBack() { ++backs; }
  };
  auto& below = eng().createObject("below").addComponent<Screen>();
  auto& popup = eng().createObject("popup").addComponent<Screen>();
  // Bound to the component and not wrapped in a lambda, so the handler can be recognised as dead
  // once its component is destroyed.
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(&below, &Screen::onBack));
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(&popup, &Screen::onBack));
  // The popup goes without unregistering, which leaves its entry newest on the stack. The press
  // has to pass over it to the screen below.
  eng().destroy(popup.sceneObject());
  frames(1);
  press(Key::Escape);
  frames(1);
  EXPECT_EQ(below.backs, 1);
}

}  // namespace
