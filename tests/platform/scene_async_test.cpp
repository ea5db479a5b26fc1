// Asynchronous scene loads: progress over the scene's load frames, the
// activation held back at 0.9 until allowed, and loads that replace or miss.

#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace {

// Follows asynchronous single loads frame by frame, from the request to activation, replacement or
// failure. SetUp registers "menu" with the default load length and "world" with four load frames,
// and the world's builder counts its runs. Tests keep the load handle, step frames and compare its
// progress and outcome with that counter and the active scene. A load activates only when its load
// frames have passed and activation is allowed, whichever comes last.
class SceneAsyncTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng().scenes().registerScene("menu", [] { engine::createObject("menuRoot"); });
    // The 4 is the number of load frames. Progress up to the mark is split evenly among them: 0.9
    // / 4 = 0.225 per frame, giving 0.225, 0.45, 0.675 and 0.9.
    eng().scenes().registerScene("world", [this] { ++worldBuilds; engine::createObject("worldRoot"); }, 4);
  }

  /// The load's progress after each of `n` frames.
  std::vector<float> progressOver(const std::shared_ptr<engine::SceneLoad>& load, int n) {
    std::vector<float> seen;
    for (int i = 0; i < n; ++i) {
      frames(1);
      seen.push_back(load->progress());
    }
    return seen;
  }

  // Stays 0 for as long as the world's builder has not run, which is how tests tell a waiting or
  // replaced load from an activated one.
  int worldBuilds = 0;
};

TEST_F(SceneAsyncTest, HeldBackLoadStopsAtTheMarkUntilAllowedThenActivatesAtTheEndOfThatFrame) {
  const core::WeakRef<engine::SceneObject> old(&eng().createObject("old"));
  auto load = eng().scenes().loadSceneAsync("world", false);
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);

  // Four load frames: equal shares up to the mark, then it waits there.
  EXPECT_EQ(progressOver(load, 6), (std::vector<float>{0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(worldBuilds, 0) << "nothing of the new scene exists while held back";
  EXPECT_TRUE(old) << "the old scene stays while held back";
  EXPECT_TRUE(eng().scenes().hasPendingLoad());

  load->allowSceneActivation(true);
  EXPECT_FALSE(load->isDone()) << "activation waits for the end of the frame";
  frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(worldBuilds, 1);
  EXPECT_FALSE(old);
  EXPECT_EQ(eng().scenes().activeSceneName(), "world");
}

TEST_F(SceneAsyncTest, AllowedLoadActivatesInTheFrameItReachesTheMark) {
  struct Case {
    const char* scene;
    int framesToDone;
  };
  for (const Case& c : {Case{"menu", 1}, Case{"world", 4}}) {
    SCOPED_TRACE(c.scene);
    auto load = eng().scenes().loadSceneAsync(c.scene);
    // Stops one frame short: no frame for "menu", three for "world", whose progress is then 0.675.
    frames(c.framesToDone - 1);
    EXPECT_FALSE(load->isDone());
    EXPECT_LT(load->progress(), 0.9f);
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(eng().scenes().activeSceneName(), c.scene);
  }
  // Allowed before the mark: nothing sooner than the load frames.
  auto late = eng().scenes().loadSceneAsync("world", false);
  frames(1);
  late->allowSceneActivation(true);
  // One frame before the permission and two after make three of the world's four, so the load is
  // still unfinished.
  frames(2);
  EXPECT_FALSE(late->isDone());
  frames(1);
  EXPECT_TRUE(late->isDone());
}

TEST_F(SceneAsyncTest, ALaterLoadReplacesAHeldOneWhichEndsFailedWithoutBuilding) {
  auto held = eng().scenes().loadSceneAsync("world", false);
  // One frame more than the four needed, so the load is already waiting at the mark when it is
  // replaced.
  frames(5);
  ASSERT_FLOAT_EQ(held->progress(), 0.9f);
  // The held load ends during this call, before another frame runs; the new one still needs its
  // frame.
  auto menu = eng().scenes().loadScene("menu");
  EXPECT_TRUE(held->isDone());
  EXPECT_TRUE(held->failed());
  frames(1);
  EXPECT_TRUE(menu->isDone());
  EXPECT_EQ(worldBuilds, 0);
  // Permission given to a handle that has already failed must not revive it.
  held->allowSceneActivation(true);
  frames(1);
  EXPECT_EQ(worldBuilds, 0) << "a replaced load never activates";
  EXPECT_EQ(eng().scenes().activeSceneName(), "menu");

  // An unknown name fails at the request, even with activation withheld.
  auto nowhere = eng().scenes().loadSceneAsync("nowhere", false);
  EXPECT_TRUE(nowhere->isDone());
  EXPECT_TRUE(nowhere->failed());
  EXPECT_TRUE(log.contains("[Engine] no scene named 'nowhere'"));
}

TEST_F(SceneAsyncTest, OnlyTheLoadedSceneCanBeMadeActive) {
  EXPECT_FALSE(eng().scenes().setActiveScene("menu")) << "nothing loaded yet";
  eng().scenes().loadScene("menu");
  frames(1);
  // Being registered is not enough: "world" has a builder but is not loaded, so it is refused just
  // like the unregistered "nowhere".
  EXPECT_FALSE(eng().scenes().setActiveScene("world"));
  EXPECT_FALSE(eng().scenes().setActiveScene("nowhere"));
  EXPECT_TRUE(eng().scenes().setActiveScene("menu"));
  EXPECT_EQ(eng().scenes().activeSceneName(), "menu");
}

}  // namespace
