// The diamond's bent flight (the coin's twin, landing with its sound), the
// coin-gain burst that drops only once its coin animation has ended, the
// scatter of coins and its transition, and the bought-back diamond's flight
// and countdown of pages; each leaves the top layer empty after its end, and
// the tween-driven ones stand still at time scale 0.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/KeepAlive.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/effects/CoinEffect.h"
#include "world/effects/CoinFall.h"
#include "world/effects/CoinGroupEffect.h"
#include "world/effects/DiamondEffect.h"
#include "world/effects/RebornDiamondEffect.h"

namespace {

// The exact log line that stands for the landing sound. The diamond test uses it to place the
// sound in the order of events, and the coin test looks only for its opening words, so a sound
// with another name would be caught there too.
constexpr const char* kDiamondSoundLine = "播放音效Effects/zuanshi，音量为1";

// Drives the effects one frame at a time, 1/30 s each, and judges them by what is on the top
// layer, what was logged and what the callbacks recorded.
class RewardBursts : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The package comes first because onTop() turns item names into URLs through it. A failed load
    // stops the set-up here.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    SoundMgr::Instance();   // the effect channel exists before anything lands
  }
  /// The live objects of that item on the top layer.
  static std::vector<gui::UIObject*> onTop(const char* item) {
    // Matches by resource URL, not by object name. Disposed children are skipped because one may
    // still be listed in the layer.
    std::vector<gui::UIObject*> found;
    const std::string url = gui::UIPackage::getItemURL("ViewCom", item);
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (!child->isDisposed() && child->resourceURL() == url) found.push_back(child);
    return found;
  }
  // Counts live children of whatever item, so a leftover that onTop() was not asked about still
  // shows up.
  static int liveOnTop() {
    int n = 0;
    for (gui::UIObject* child : UIManager::Instance().top->children()) n += child->isDisposed() ? 0 : 1;
    return n;
  }
  /// A component of another screen, as the HUD would pass its controller or transition.
  static gui::UIComponent& otherComponent() {
    // Ownership passes to the runtime. Callers keep only a reference, which lets a test dispose
    // the component while an effect still points at its controller or transition.
    return gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  }
  static glm::vec2 at(const gui::UIObject* o) { return {o->x(), o->y()}; }
};

TEST_F(RewardBursts, ADiamondStepsOnNMinus1FramesSoundsAsItLandsAndCallsBackOnceItIsGone) {
  const glm::vec2 start{540, 1500}, end{900, 60};
  for (double timeScale : {1.0, 0.0}) {   // it flies on real time, so a paused card's diamond still lands
    SCOPED_TRACE(timeScale);
    engine::Time::setTimeScale(timeScale);
    // Without this the second pass would find the sound line of the first and the checks for
    // silence in flight would fail.
    log.clear();
    Utils::seedRandom(5);
    int calls = 0;
    bool shownAtCall = true, soundAtCall = false, soundAtRemoval = false;
    // The lambda records the state at the moment of the call, since the order of sound, removal
    // and callback can no longer be seen once the frame is over.
    auto made = std::make_shared<DiamondEffect>(start, end, [&] {
      ++calls;
      shownAtCall = !onTop("DiamondGroup").empty();
      soundAtCall = log.contains(kDiamondSoundLine);
    });
    made->start();
    const int n = made->m_defualtNum;
    // A weak reference does not prolong the effect's life. Once the test drops its own pointer,
    // the effect can only survive through a hold taken by start(), and the same reference later
    // shows that this hold was released.
    std::weak_ptr<DiamondEffect> effect = made;
    made.reset();
    ASSERT_FALSE(effect.expired()) << "the effect keeps itself";

    ASSERT_EQ(onTop("DiamondGroup").size(), 1u);
    gui::UIObject* diamond = onTop("DiamondGroup").front();
    EXPECT_EQ(at(diamond), start);
    // Fires while the diamond is leaving the stage, so it fixes the middle of the order: sound,
    // then removal, then callback.
    diamond->onRemovedFromStage().add([&](gui::EventContext&) { soundAtRemoval = log.contains(kDiamondSoundLine); });

    glm::vec2 last = start;
    // Covers the n - 1 frames in flight. With n = 20, 19 frames move the diamond without reaching
    // the end point, and the 20th, played after the loop, lands and removes it.
    for (int k = 1; k < n; ++k) {
      frames(1);
      SCOPED_TRACE(k);
      ASSERT_EQ(onTop("DiamondGroup").size(), 1u);
      EXPECT_NE(at(diamond), last) << "one step every frame";
      EXPECT_NE(at(diamond), end);
      last = at(diamond);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(log.contains(kDiamondSoundLine)) << "the sound belongs to the landing";
    frames(1);
    EXPECT_TRUE(onTop("DiamondGroup").empty());
    EXPECT_EQ(liveOnTop(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(soundAtRemoval) << "the landing is heard before the diamond goes";
    EXPECT_TRUE(soundAtCall);
    EXPECT_FALSE(shownAtCall) << "the callback runs once the diamond is gone";
    EXPECT_EQ(log.count(kDiamondSoundLine), 1u);
    EXPECT_TRUE(effect.expired());
    EXPECT_EQ(core::KeepAlive::count(), 0u);
    // Further frames would expose a callback that runs again after the landing.
    frames(3);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(RewardBursts, ACoinSharesTheFlightButLandsSilently) {
  int calls = 0;
  // The temporary pointer is gone at the end of this statement, so the flight goes on only because
  // the effect holds itself.
  std::make_shared<CoinEffect>(glm::vec2(0, 0), glm::vec2(300, 300), [&] { ++calls; })->start();
  frames(30);   // N is at most 29
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onTop("CoinGroup").empty());
  EXPECT_FALSE(log.containsPart("播放音效")) << "only the diamond has a landing sound";
}

TEST_F(RewardBursts, ACoinBurstShowsItsNumberAndDropsInOneAndAHalfSecondsOnceItsCoinAnimationEnds) {
  const glm::vec2 start{200, 900}, end{1000, 100};
  int calls = 0;
  bool shownAtCall = false;
  std::make_shared<CoinFall>(start, end, 7, [&] {
    ++calls;
    shownAtCall = !onTop("得金币").empty();
  })->start();
  ASSERT_EQ(onTop("得金币").size(), 1u);
  auto* burst = dynamic_cast<ViewCom::UI_DeJinBi*>(onTop("得金币").front());
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->Num->text(), "7");
  EXPECT_EQ(at(burst), start);
  EXPECT_TRUE(burst->GuangMang->playing());
  EXPECT_TRUE(burst->JinBi->playing());

  // 60 frames are 2 s of real time, twice the length of the coin animation, so an animation on
  // real time would have ended by the check.
  engine::Time::setTimeScale(0);
  frames(60);
  EXPECT_TRUE(burst->JinBi->playing()) << "its animations run on game time";
  engine::Time::setTimeScale(1);

  // The coin animation lasts 1 s: until it ends the burst stays where it appeared.
  int waited = 0;
  // The position is checked before each frame, so the frame in which the animation ends, when the
  // drop may begin, is not held to the start point. The limit of 40 turns an animation that never
  // ends into a failure instead of an endless loop.
  while (burst->JinBi->playing() && waited < 40) {
    EXPECT_EQ(at(burst), start);
    frames(1);
    ++waited;
  }
  ASSERT_FALSE(burst->JinBi->playing());
  EXPECT_NEAR(waited, 30, 1);

  // A third of the way through the drop, expo-out has covered 1 - 2^(-10/3) of the distance (linear: a third).
  frames(15);
  // 15 frames are 0.5 s of the 1.5 s drop. The expected share is 1 - 2^(-10/3), about 0.90, far
  // from the 0.33 of a linear drop.
  const float covered = glm::distance(start, at(burst)) / glm::distance(start, end);
  EXPECT_NEAR(covered, 1 - std::pow(2.0f, -10.0f / 3), 0.02f);

  engine::Time::setTimeScale(0);
  const glm::vec2 held = at(burst);
  frames(20);
  EXPECT_EQ(at(burst), held) << "the drop runs on game time";
  engine::Time::setTimeScale(1);

  // Starts at the 15 frames already dropped. The 20 frames at time scale 0 are left out because
  // the drop stood still in them.
  int dropped = 15;
  while (calls == 0 && dropped < 60) {
    frames(1);
    ++dropped;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(dropped, 45, 1) << "1.5 s from the end of the coin animation";
  EXPECT_TRUE(shownAtCall) << "the callback runs at arrival, before the burst is removed";
  EXPECT_TRUE(onTop("得金币").empty());
  EXPECT_EQ(liveOnTop(), 0);
  EXPECT_EQ(core::KeepAlive::count(), 0u);
  frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(RewardBursts, AScatterOfNoCoinsCreatesNothingAndNeverPlaysItsTransition) {
  gui::Transition& flash = otherComponent().addTransition("t3", 10.0f);
  for (int num : {0, -3}) {
    SCOPED_TRACE(num);
    auto effect = std::make_shared<CoinGroupEffect>(glm::vec2(100, 100), glm::vec2(500, 500), num, &flash);
    effect->start();
    EXPECT_TRUE(effect->m_coins.empty());
    EXPECT_EQ(liveOnTop(), 0);
    EXPECT_EQ(core::KeepAlive::count(), 0u);
    // 3 s is longer than the longest flight of a scattered coin, so a late play of the transition
    // would have started by now.
    frames(90);
    EXPECT_FALSE(flash.playing());
  }
}

TEST_F(RewardBursts, ScatteredCoinsStartAroundTheStartTurnedAlikeGrowAndLandWithinOneToTwoSeconds) {
  // start - end points along (-1, 1): 135 degrees, so every coin is turned to 45.
  const glm::vec2 start{300, 700}, end{800, 200};
  const int n = 6;
  gui::Transition& flash = otherComponent().addTransition("t3", 10.0f);
  Utils::seedRandom(4);
  auto made = std::make_shared<CoinGroupEffect>(start, end, n, &flash);
  made->start();
  std::weak_ptr<CoinGroupEffect> effect = made;
  // A copy of the weak references, taken while the effect is still held. It outlives the effect
  // and does not keep the coins alive, so a coin that is gone reads as null.
  const std::vector<core::WeakRef<ViewCom::UI_CoinGroup>> coins = made->m_coins;
  made.reset();
  ASSERT_FALSE(effect.expired()) << "the effect keeps itself";
  ASSERT_EQ(coins.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(onTop("CoinGroup").size(), static_cast<std::size_t>(n));

  std::set<std::pair<float, float>> offsets;
  std::map<int, glm::vec2> origin;
  for (int i = 0; i < n; ++i) {
    const gui::UIObject* coin = coins[i].get();
    ASSERT_NE(coin, nullptr);
    const glm::vec2 d = at(coin) - start;
    for (float v : {d.x, d.y}) {
      EXPECT_EQ(v, std::floor(v)) << "whole-number offsets";
      EXPECT_GE(v, -100);
      EXPECT_LE(v, 99);
    }
    offsets.insert({d.x, d.y});
    origin[i] = at(coin);
    // The angle comes from the common start and end, not from each coin's own place. A coin offset
    // by (99, 99) would otherwise be turned to about 33.8 degrees.
    EXPECT_NEAR(coin->rotation(), 45.0f, 1e-3);
    EXPECT_EQ(coin->scaleX(), 0.5f);
    EXPECT_EQ(coin->scaleY(), 0.5f);
  }
  EXPECT_GT(offsets.size(), 1u) << "each coin draws its own offset";

  engine::Time::setTimeScale(0);
  frames(30);
  for (int i = 0; i < n; ++i) EXPECT_EQ(at(coins[i].get()), origin[i]) << "the scatter runs on game time";
  engine::Time::setTimeScale(1);

  // Frame by frame: where each coin is, when it lands, and when the transition starts a new play.
  std::map<int, std::vector<glm::vec2>> path;
  // With the origin at index 0, path[i][k] is the place of coin i after k frames, which the
  // halfway check below relies on.
  for (int i = 0; i < n; ++i) path[i].push_back(origin[i]);
  std::map<int, int> landedAt;
  std::set<int> landingFrames, playFrames;
  float lastElapsed = 0;
  bool wasPlaying = false;
  for (int f = 1; f <= 62; ++f) {
    frames(1);
    for (int i = 0; i < n; ++i) {
      if (landedAt.count(i)) continue;
      // A landed coin may show as a null reference or as an object already disposed; both count as
      // landed.
      if (const gui::UIObject* coin = coins[i].get(); coin && !coin->isDisposed()) {
        path[i].push_back(at(coin));
        if (f == 30) {
          // Quad-out has covered 1 - 0.5^2 = 0.75 at half time, and 0.5 + 0.75 × 0.5 = 0.875. The
          // value is the same for all coins still flying, whatever their own flight times.
          EXPECT_NEAR(coin->scaleX(), 0.875f, 0.02f) << "half the growth, quad-out";
        }
      } else {
        landedAt[i] = f;
        landingFrames.insert(f);
      }
    }
    // A new play shows either as a change from idle to playing or, when the transition is
    // restarted while running, as elapsed time that falls back.
    if (flash.playing() && (!wasPlaying || flash.elapsed() < lastElapsed)) playFrames.insert(f);
    wasPlaying = flash.playing();
    lastElapsed = flash.elapsed();
  }
  ASSERT_EQ(landedAt.size(), static_cast<std::size_t>(n)) << "every coin lands within 2 s";
  // Plays are noticed at most once per frame, so two coins landing together would look like one
  // play. The comparison below needs separate landing frames; another seed may not give them.
  ASSERT_EQ(landingFrames.size(), static_cast<std::size_t>(n)) << "fixture: the seed gives every coin its own landing frame";
  EXPECT_EQ(playFrames, landingFrames) << "the transition plays once for each coin that lands, and only then";

  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const int frame = landedAt[i];
    EXPECT_GE(frame, 30) << "no flight is shorter than 1 s";
    // Halfway through its own flight, sine-out has covered sin(pi/4) of the way (linear: a half).
    const int half = frame / 2;
    const float covered = glm::distance(origin[i], path[i][half]) / glm::distance(origin[i], end);
    EXPECT_NEAR(covered, std::sin(3.14159265f / 4), 0.05f);
  }
  std::set<int> distinctDurations(landingFrames);
  EXPECT_GT(distinctDurations.size(), 1u);

  EXPECT_TRUE(onTop("CoinGroup").empty());
  EXPECT_EQ(liveOnTop(), 0);
  EXPECT_TRUE(effect.expired());
  EXPECT_EQ(core::KeepAlive::count(), 0u);
}

TEST_F(RewardBursts, ScatteredCoinsLandWithoutATransitionOrAfterItsComponentIsGone) {
  gui::UIComponent& other = otherComponent();
  gui::Transition& flash = other.addTransition("t3", 10.0f);
  std::make_shared<CoinGroupEffect>(glm::vec2(0, 0), glm::vec2(400, 0), 3, nullptr)->start();
  std::make_shared<CoinGroupEffect>(glm::vec2(0, 0), glm::vec2(400, 0), 3, &flash)->start();
  frames(10);
  // Only 10 frames, a third of a second, have passed and no flight is shorter than 1 s, so all
  // coins are still flying. The 70 frames that follow take the total beyond the longest flight of
  // 2 s.
  other.dispose();   // the screen of the transition closes while the coins are in the air
  frames(70);
  EXPECT_EQ(liveOnTop(), 0);
  EXPECT_EQ(core::KeepAlive::count(), 0u);
}

TEST(RebornDiamondPages, TheCountdownShowsTenMinusTheWholeTenths) {
  struct Case {
    float value;
    int page;
  };
  // The page is 10 less the whole tenths in the value: 0.55 holds five, giving page 5, and 0.05
  // holds none, giving page 10. The nextafter entries are the closest floats below a boundary.
  const Case cases[] = {
      {1.0f, 0},
      {std::nextafter(1.0f, 0.0f), 1},   // page 0 only while the value is exactly 1
      {0.55f, 5},
      {0.1f, 9},
      {std::nextafter(0.1f, 0.0f), 10},  // page 10 from just below 0.1
      {0.05f, 10},
      {0.0f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RebornDiamondEffect::PageOf(c.value), c.page);
  }
}

TEST_F(RewardBursts, ABoughtBackDiamondFliesAt500PixelsASecondThenStepsThePagesToTenOverThreeSeconds) {
  const glm::vec2 start{100, 100}, end{400, 500};   // 500 pixels apart: a one-second flight
  std::vector<gui::Controller::Page> pages;
  for (int i = 0; i <= 10; ++i) pages.push_back({std::to_string(i), std::to_string(i)});
  // Page 3 is selected beforehand, so the check at arrival can tell that the flight has left the
  // controller alone.
  gui::Controller& lives = otherComponent().addController("c1", pages, 3);
  int calls = 0;
  bool shownAtCall = false;
  std::make_shared<RebornDiamondEffect>(start, end, &lives, [&] {
    ++calls;
    shownAtCall = !onTop("钻石mc1").empty();
  })->start();
  ASSERT_EQ(onTop("钻石mc1").size(), 1u);
  gui::UIObject* diamond = onTop("钻石mc1").front();
  EXPECT_EQ(at(diamond), start);

  frames(15);
  EXPECT_NEAR(diamond->x(), 250, 0.5);
  EXPECT_NEAR(diamond->y(), 300, 0.5);
  engine::Time::setTimeScale(0);
  frames(10);
  EXPECT_NEAR(diamond->x(), 250, 0.5) << "the flight runs on game time";
  engine::Time::setTimeScale(1);
  // Asks for exact equality, so the flight must finish on the end point itself. About 15 frames
  // remain, and the limit of 20 leaves a little room.
  ASSERT_TRUE(eng().runUntil([&] { return at(diamond) == end; }, 20));
  EXPECT_EQ(lives.selectedIndex(), 3) << "the pages wait for the arrival";

  // The value falls as (1 - t)^2 (quad-out): 0.25 at half time (page 8; linear would show 5), and below 0.1
  // from t = 1 - sqrt(0.1), about 62 frames in (linear: 82).
  std::vector<int> seen;
  int tenFrom = -1;
  // Stops at the callback, so the size of seen is the length of the countdown in frames.
  for (int f = 1; f <= 95 && calls == 0; ++f) {
    frames(1);
    seen.push_back(lives.selectedIndex());
    if (f == 45) {
      EXPECT_EQ(lives.selectedIndex(), 8);
    }
    if (tenFrom < 0 && lives.selectedIndex() == 10) tenFrom = f;
  }
  ASSERT_FALSE(seen.empty());
  // After one of 90 frames the value is (89/90)^2, about 0.978, which holds nine whole tenths and
  // so gives page 1.
  EXPECT_GE(seen.front(), 1) << "the first step is below 1 already";
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_NEAR(tenFrom, 62, 1);
  EXPECT_EQ(lives.selectedIndex(), 10);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(static_cast<double>(seen.size()), 90, 1) << "callback after 3 s";
  EXPECT_TRUE(shownAtCall) << "the callback runs before the diamond goes";
  EXPECT_TRUE(onTop("钻石mc1").empty());
  EXPECT_EQ(liveOnTop(), 0);
  EXPECT_EQ(core::KeepAlive::count(), 0u);
}

TEST_F(RewardBursts, ABoughtBackDiamondEndsWithoutAControllerOrAfterItsComponentIsGone) {
  gui::UIComponent& other = otherComponent();
  gui::Controller& lives = other.addController("c1", {{"0", "0"}, {"1", "1"}});
  int calls = 0;
  // 50 pixels at 500 a second take 0.1 s, about 3 frames, so both effects are well into the
  // countdown when the component is disposed at frame 20. The countdown ends near frame 93, inside
  // the 120 frames played.
  std::make_shared<RebornDiamondEffect>(glm::vec2(0, 0), glm::vec2(50, 0), nullptr, [&] { ++calls; })->start();
  std::make_shared<RebornDiamondEffect>(glm::vec2(0, 0), glm::vec2(50, 0), &lives, [&] { ++calls; })->start();
  frames(20);
  other.dispose();   // the HUD closes during the countdown
  frames(100);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(liveOnTop(), 0);
  EXPECT_EQ(core::KeepAlive::count(), 0u);
}

}  // namespace
