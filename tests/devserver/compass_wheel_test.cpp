// The prize wheel against the development backend in this process: the
// sample map's wheel card (number 8) with the backend's wheels 1030 (three
// other awards among the diamonds), 1040 (empty, its fallback 1041 filled)
// and 1050 (empty, and so is 1051). The spins are the card's score, each
// diamond award is credited once, also when the child leaves mid-spin, and
// one spin runs at a time. Where a test needs a given sector it sets the
// view's cumulative weights so that every draw lands there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapWalkFixture.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Dispatcher.h"
#include "hud/top/TopCmd.h"
#include "missions/StartMapLearnCmd.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/GiftIcon.h"
#include "ui/ViewCom/UI_Compass.h"
#include "ui/ViewCom/UI_ShanXing.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassSpin.h"
#include "world/compass/CompassUI.h"
#include "world/compass/CompassView.h"

namespace {

using namespace devtest;

// Both numbers also go into the log prefix that uploads() searches for, so they have to name the
// card the fixture really opens.
constexpr int kGrade = 10;
constexpr int kWheelCard = 8;   // the sample map's turntable card

// Signs in, puts the wheel card in the unlocked state and gives the tests short ways into the open
// window. The accessors look the window up anew on each call, so they follow a wheel that a test
// closes and reopens.
class WheelOnBackend : public MapWalkOnBackend {
 protected:
  WheelOnBackend() : MapWalkOnBackend(46) {}

  void SetUp() override {
    MapWalkOnBackend::SetUp();
    // A fatal assertion inside a called function leaves only that function. Without this check,
    // and the one after the sign-in, the setup would run on with no signed-in child or map.
    if (HasFatalFailure()) return;
    signInHavingWonTheCardsBefore(kGrade, kWheelCard);
    if (HasFatalFailure()) return;
    UIManager::Instance();
    card = firstCard(MapNodeType::Turntable);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->index, kWheelCard);
    // Set on the local card object only. The wheel refuses to spin for a locked or received card,
    // so tests of those states overwrite it before open().
    card->state = MapNodeState::Unlocked;
    StartMapLearnCmd::inst().model()->CurMapNode = card;
    // Taken after the sign-in, so that tests check balances as this amount plus what their own
    // spins won.
    diamondsBefore = UserInfo::myUserData()->diamond;
  }

  /// Opens the wheel on the card with that tid and stored score; waits for the awards unless told not to.
  void open(const std::string& tid, int score = 0, bool waitForAwards = true) {
    // Each opening gets new content, and the member keeps it alive after this function returns.
    content = std::make_shared<MapNodeContentTurntable>();
    content->tid = tid;
    // The card, content and score go in before the window opens, since open() itself is given none
    // of them.
    CompassCmd::inst().SetEnLevelVoCmd(card, content, score);
    modules().open<CompassUI>();
    ASSERT_NE(ui(), nullptr);
    // A total above zero is the sign that the awards are in. A wheel that stays empty would run
    // into the time limit here, so tests of empty wheels pass false.
    if (waitForAwards) ASSERT_TRUE(eng().runUntil([&] { return view()->weight > 0; }, 30 * 5)) << "awards arrive";
    frames(1);
  }
  // Null once the window is closed or disposed. Most callers use the result unchecked, so they may
  // call this only while the wheel is open.
  CompassView* view() {
    auto* window = modules().getModule<CompassUI>();
    return window && !window->isDisposed() ? dynamic_cast<CompassView*>(window->m_Iview.get()) : nullptr;
  }
  ViewCom::UI_Compass* ui() {
    auto* window = modules().getModule<CompassUI>();
    return window && !window->isDisposed() ? window->UI_Compass : nullptr;
  }
  ViewCom::UI_ShanXing* sector(int i) {
    return dynamic_cast<ViewCom::UI_ShanXing*>(ui()->Compass->getChild("Gift" + std::to_string(i)));
  }
  CompassModel* model() { return CompassCmd::inst().model(); }
  /// Every draw lands on sector i from now on.
  void force(int i) {
    CompassView* v = view();
    // The total stays as it was and only the steps move: force(3) on wheel 1030 gives 0, 0, 0 and
    // then 198 five times. It needs the awards to be loaded, because with no weights the loop
    // changes nothing.
    for (std::size_t k = 0; k < v->weights.size(); ++k) v->weights[k] = static_cast<int>(k) < i ? 0 : v->weight;
  }
  bool lightsOn() { return ui()->TurnLight->c1->selectedIndex() == 1; }
  /// Taps Start and runs until the wheel stops.
  void spin() {
    ASSERT_TRUE(tapped(*ui()->StartBtn)) << "Start takes the tap";
    frames(1);
    ASSERT_TRUE(lightsOn());
    ASSERT_TRUE(eng().runUntil([&] { return !lightsOn(); }, 30 * 12)) << "the wheel stops";
  }
  /// The scores uploaded for the wheel card, in order.
  std::vector<int> uploads() {
    std::vector<int> scores;
    // The two spaces at the end close the card number, so card 80 would not match card 8. What
    // follows is the score: a line ending in "10  8  2" yields 2.
    const std::string head = "UpdateCourseScoreRequest  " + std::to_string(kGrade) + "  " + std::to_string(kWheelCard) + "  ";
    for (const auto& line : log.lines())
      if (line.text.starts_with(head)) scores.push_back(std::stoi(line.text.substr(head.size())));
    return scores;
  }
  int storedDiamonds() {
    auto sent = send<Vesk::API::GetUserInfoRequest>();
    // An EXPECT, because gtest's fatal assertions can't be used in a function that returns a
    // value.
    EXPECT_EQ(sent.reply.code, 200);
    return sent.reply.data.diamond;
  }
  /// Runs until the backend's diamonds are `expected` (the uploads go one at a time).
  bool backendDiamondsReach(int expected) {
    for (int tries = 0; tries < 20; ++tries) {
      // The amounts must be equal, so a balance that has already gone past the expected one does
      // not pass.
      if (storedDiamonds() == expected) return true;
      frames(10);
    }
    return false;
  }

  /// How many wheel requests the backend has answered.
  std::size_t asked() {
    // Counts from the start of the server's log, so a test notes the number before opening a wheel
    // and compares against that.
    std::size_t n = 0;
    for (const std::string& line : serverLines())
      if (line.find("gift_turntable") != std::string::npos) ++n;
    return n;
  }

  std::shared_ptr<MapNode> card;
  std::shared_ptr<MapNodeContentTurntable> content;
  int diamondsBefore = 0;
};

TEST_F(WheelOnBackend, TheAwardsAreLaidOnTheSectorsByTheirNumbers) {
  open("1030");
  // 30, 10, (pencil at 2: empty, 50), (eraser at 3, weight 5: the second-heaviest diamond award, 2 of weight 20),
  // 20, 3, (sticker at 6: empty, 50), 15.
  EXPECT_EQ(view()->weights, (std::vector<int>{30, 40, 90, 110, 130, 133, 183, 198}));
  // The total is the last running sum: 30 + 10 + 50 + 20 + 20 + 3 + 50 + 15 = 198.
  EXPECT_EQ(view()->weight, 198);
  // Page 1 of c2 marks an empty sector. Those rows have no picture, so their c1 of -1 is a filler
  // that is not compared.
  const struct {
    int sector, c2, c1;
    const char* picture;
  } sectors[] = {{0, 0, 0, "award_diamond.png"}, {1, 0, 4, "award_diamonds.png"}, {2, 1, -1, nullptr},
                 {3, 0, 1, "award_diamond.png"}, {4, 0, 1, "award_diamond.png"},  {5, 0, 9, "award_diamonds.png"},
                 {6, 1, -1, nullptr},            {7, 0, 2, "award_diamond.png"}};
  for (const auto& s : sectors) {
    SCOPED_TRACE(s.sector);
    ViewCom::UI_ShanXing* shown = sector(s.sector);
    ASSERT_NE(shown, nullptr) << "found by its name, whatever its place among the wheel's children";
    EXPECT_EQ(shown->c2->selectedIndex(), s.c2);
    if (s.picture) {
      EXPECT_EQ(shown->c1->selectedIndex(), s.c1) << "the page of the amount";
      EXPECT_EQ(shown->Loader->url(), GiftIconUrl(s.picture));
      // The comparison above would also hold if both addresses were empty, so this makes sure
      // there is a picture at all.
      EXPECT_FALSE(shown->Loader->url().empty());
    }
  }
  EXPECT_EQ(ui()->CounterTxt->text(), "3");
  EXPECT_EQ(ui()->DiamondNum->text(), std::to_string(diamondsBefore));
  EXPECT_EQ(ui()->CoinNum->text(), std::to_string(UserInfo::myUserData()->gold));
  EXPECT_TRUE(ui()->StartBtn->touchable());
  EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Play);
  EXPECT_TRUE(log.contains("当前背景音乐Effects/钻石轮盘，音量为1"));

  // Leaving stops the music and reloads nothing on a map that is not open.
  ASSERT_TRUE(tapped(*ui()->Back1));
  frames(2);
  EXPECT_FALSE(modules().isOpen<CompassUI>());
  EXPECT_EQ(modules().getModule<CompassUI>(), nullptr) << "disposed";
  EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Stop);
}

TEST_F(WheelOnBackend, ThreeSpinsUploadOneTwoThreeAndAnAwardIsCreditedOnceAndShownASecondLater) {
  open("1030");
  struct Spin {
    int sector, diamonds;
    const char* prize;   // null: an empty sector
  };
  // The credited total runs 2, 2, 12. The empty sector in the middle still uses up a spin and
  // uploads its score, but adds no diamonds and brings no popup.
  const Spin spins[] = {{3, 2, "2颗钻石"}, {2, 0, nullptr}, {5, 10, "10颗钻石"}};
  int credited = 0;
  int round = 0;
  for (const Spin& s : spins) {
    SCOPED_TRACE(s.sector);
    ++round;
    force(s.sector);
    // Read before the tap, because the end rotation depends on where the wheel rests, and each
    // later spin starts where the one before stopped.
    const float start = ui()->Compass->rotation();
    ASSERT_TRUE(tapped(*ui()->StartBtn));
    frames(1);
    EXPECT_TRUE(lightsOn());
    EXPECT_TRUE(ui()->TurnLight->t0->playing());
    EXPECT_FLOAT_EQ(ui()->TurnLight->t0->timeScale(), 2);
    EXPECT_FALSE(ui()->StartBtn->touchable()) << "one spin at a time";
    EXPECT_FALSE(tapped(*ui()->StartBtn));
    // Called directly, past the untouchable button, to show that the view itself also refuses a
    // second spin.
    view()->Start();
    EXPECT_EQ(model()->PlayedCount, round) << "a press mid-spin counts nothing";
    const float duration = view()->turning()->duration();
    // The two bounds mean an average speed of 400 to 600 degrees a second: a turn of 1800 degrees
    // would last 3 to 4.5 seconds.
    EXPECT_GE(duration, (CompassSpin::EndRotation(start, s.sector) - start) / 600);
    EXPECT_LE(duration, (CompassSpin::EndRotation(start, s.sector) - start) / 400);
    ASSERT_TRUE(eng().runUntil([&] { return !lightsOn(); }, 30 * 12));
    EXPECT_FALSE(ui()->TurnLight->t0->playing());
    EXPECT_FLOAT_EQ(ui()->Compass->rotation(), CompassSpin::EndRotation(start, s.sector));
    EXPECT_EQ(view()->Aim, s.sector);
    credited += s.diamonds;
    EXPECT_EQ(UserInfo::myUserData()->diamond, diamondsBefore + credited) << "credited as the wheel stops";
    EXPECT_EQ(TopCmd::inst().GetDiamond(), credited);
    if (s.prize) {
      EXPECT_FALSE(ui()->StartBtn->touchable()) << "untouchable until the prize shows";
      EXPECT_FALSE(tapped(*ui()->StartBtn));
      // At 30 frames a second, 25 frames are about 0.83 s and the 10 further down make about 1.17
      // s, so the popup's one-second delay falls between the two checks.
      frames(25);
      EXPECT_EQ(ui()->DanChuang->selectedIndex(), 0) << "not yet: a second after the stop";
      view()->Start();
      EXPECT_EQ(model()->PlayedCount, round) << "a press within the second does nothing";
      frames(10);
      EXPECT_EQ(ui()->DanChuang->selectedIndex(), 1);
      EXPECT_EQ(ui()->Title3->text(), std::string("恭喜抽中") + s.prize);
      EXPECT_FALSE(ui()->Loader->url().empty());
      EXPECT_EQ(ui()->Loader->url(), sector(s.sector)->Loader->url());
      ASSERT_TRUE(tapped(*ui()->Done));
      frames(1);
      EXPECT_EQ(ui()->DanChuang->selectedIndex(), 0);
    } else {
      // 40 frames are about 1.33 s, longer than the prize delay, so a popup that came late would
      // be seen.
      frames(40);
      EXPECT_EQ(ui()->DanChuang->selectedIndex(), 0) << "no popup for an empty sector";
    }
    // After rounds 1 and 2 the button is back and the counter shows 2 and 1. After round 3 it
    // stays untouchable at 0.
    EXPECT_EQ(ui()->StartBtn->touchable(), round < CompassCmd::TotalCount);
    EXPECT_EQ(ui()->CounterTxt->text(), std::to_string(CompassCmd::TotalCount - round));
    EXPECT_EQ(ui()->DiamondNum->text(), std::to_string(UserInfo::myUserData()->diamond));
  }
  EXPECT_EQ(uploads(), (std::vector<int>{1, 2, 3}));
  view()->Start();
  EXPECT_EQ(model()->PlayedCount, 3) << "no fourth spin";
  ASSERT_TRUE(eng().runUntil([&] { return StartMapLearnCmd::inst().GetCardScore(kWheelCard) == 3; }, 30 * 5));
  EXPECT_TRUE(backendDiamondsReach(diamondsBefore + 12));
  EXPECT_EQ(storedProgress(kGrade).back(), std::make_pair(kWheelCard, 3));
}

TEST_F(WheelOnBackend, ACardWithItsSpinsUsedOrLockedShowsTheWheelWithAnUntouchableStart) {
  // A stored score of 5 is cut to the limit of 3, leaving 0 spins. The locked card still shows 3,
  // so there it is the state and not the count that blocks the start.
  const struct {
    const char* what;
    int score;
    MapNodeState state;
    const char* counter;
  } cases[] = {{"a stored score of 5", 5, MapNodeState::Unlocked, "0"},
               {"a locked card", 0, MapNodeState::Locked, "3"},
               {"a received card", 3, MapNodeState::Received, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    card->state = c.state;
    open("1030", c.score);
    EXPECT_EQ(model()->PlayedCount, std::min(c.score, CompassCmd::TotalCount));
    EXPECT_EQ(ui()->CounterTxt->text(), c.counter);
    EXPECT_FALSE(ui()->StartBtn->touchable());
    view()->Start();
    frames(1);
    EXPECT_FALSE(lightsOn());
    EXPECT_EQ(model()->PlayedCount, std::min(c.score, CompassCmd::TotalCount));
    CompassView::Leave();
    frames(2);
  }
  EXPECT_TRUE(uploads().empty());
}

TEST_F(WheelOnBackend, AnEmptyWheelFallsBackOnceOnItsSiblingNumberedOne) {
  // The weight is the total after the fallback. 1051 already ends in one and is still asked for
  // twice, no more.
  const struct {
    const char* tid;
    int weight;
  } cases[] = {{"1040", 120}, {"1050", 0}, {"1051", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tid);
    const std::size_t before = asked();
    open(c.tid, 0, false);
    ASSERT_TRUE(eng().runUntil([&] { return asked() == before + 2; }, 30 * 5)) << "its own number, then the fallback";
    // Lets the second reply be handled before the extra 30 frames, in which a third request would
    // show up in the count.
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 30 * 5));
    frames(30);
    EXPECT_EQ(asked(), before + 2) << "asked once: two empty lists end it";
    EXPECT_EQ(view()->weight, c.weight);
    if (c.weight == 0) {
      EXPECT_TRUE(view()->weights.empty()) << "no sector from two empty lists";
      view()->Start();
      EXPECT_EQ(model()->PlayedCount, 0) << "no spin without weight";
    } else {
      EXPECT_EQ(view()->weights.size(), 4u);
      EXPECT_EQ(sector(2)->c2->selectedIndex(), 1);
    }
    CompassView::Leave();
    frames(2);
  }
}

TEST_F(WheelOnBackend, LeavingMidSpinOrInTheFrameTheTurnEndsCreditsTheAwardOnce) {
  const struct {
    const char* what;
    bool lastFrame;   // leave in the frame in which the turn ends, else a second into it
  } cases[] = {{"a second into the turn", false}, {"in the frame the turn ends", true}};
  int credited = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives 0 for the first case and 5 / 5 = 1 for the second, so the uploads at the end are 1 and
    // 2.
    open("1030", credited / 5);   // the spins made so far: each opening uploads its next score
    force(1);                     // 5 diamonds
    ASSERT_TRUE(tapped(*ui()->StartBtn));
    // Does not keep the window alive, so it turns null once the window is destroyed, which is
    // checked below.
    core::WeakRef<gui::UIObject> wheel(ui());
    if (c.lastFrame) {
      // The loop below asks the view whether it is still turning before it reads this pointer, so
      // the tween is not touched after the turn is over. It stops with at most one frame of the
      // turn left.
      gui::UITween* turn = view()->turning();
      ASSERT_NE(turn, nullptr);
      while (view()->turning() && turn->elapsed() + 1.0f / 30 < turn->duration()) frames(1);
      ASSERT_TRUE(view()->turning()) << "still turning";
    } else {
      frames(30);
    }
    ASSERT_TRUE(tapped(*ui()->Back1));
    frames(1);
    credited += 5;
    EXPECT_EQ(UserInfo::myUserData()->diamond, diamondsBefore + credited);
    EXPECT_EQ(TopCmd::inst().GetDiamond(), credited);
    // 360 frames are 12 seconds, the same limit the other test allows for a whole turn. A second
    // credit from a turn left running would show in the checks below.
    frames(30 * 12);   // past the turn's end and the prize's second: nothing writes into the gone window
    EXPECT_EQ(wheel.get(), nullptr);
    EXPECT_EQ(UserInfo::myUserData()->diamond, diamondsBefore + credited) << "credited once";
    EXPECT_EQ(TopCmd::inst().GetDiamond(), credited);
  }
  EXPECT_EQ(uploads(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(backendDiamondsReach(diamondsBefore + credited));
}

}  // namespace
