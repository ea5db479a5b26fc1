// The result screens at the end of a card: the win screen's stars, its
// "+n" for the stars gained over the card's best and the diamonds that
// buys (credited and uploaded through the HUD), the six buttons handing
// their choice to the newest handler before both screens leave the layer,
// opening a screen that is already up, the two clips, the names the
// screens' transitions and controllers are looked up by, and a result
// that comes before the package is loaded or after a layer was cleared.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "exercises/WinOrLoseMgr.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Dispatcher.h"
#include "platform/gui/UIPackage.h"
#include "server/api/AppConfig.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_lose.h"
#include "ui/ViewCom/UI_win.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace std::chrono_literals;
using result_screens::shownLose;
using result_screens::shownWin;

constexpr const char* kMoneyPath = "/api/v1/user/diamond_gold";

/// The HUD's diamond uploads answered by a loopback server; no UI package yet.
class ResultScreensTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AppConfig::Configure(server.baseUrl(), "", "");
    server.reply("PUT", kMoneyPath, 200, R"({"code":200,"msg":"ok","data":{"gold":0,"diamond":4}})");
    UIManager::Instance();
  }

  WinOrLoseMgr& results() { return WinOrLoseMgr::Instance(); }
  gui::UIComponent* uiLayer() { return UIManager::Instance().ui; }

  /// Runs until every upload sent so far has been answered and handled.
  void settleUploads() {
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 100000, 20s));
    frames(2);
  }

  std::vector<std::string> uploads() {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
      if (r.path == kMoneyPath) out.push_back(r.body);
    return out;
  }

  LoopbackServer server;
};

class WinOrLoseTest : public ResultScreensTest {
 protected:
  void SetUp() override {
    ResultScreensTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }
};

TEST_F(WinOrLoseTest, TheWinScreenShowsTheStarsAndTheStarsGainedAndCreditsTheirDiamonds) {
  struct Case {
    int cur, last;
    float proportion;
    int xing;
    const char* diamondNum;
    int diamonds;
    const char* logged;
  };
  const Case cases[] = {
      {9, 0, 1.5f, 3, "+3", 4, "获得钻石4, num:3, Proportion:1.5"},   // a first play: the stars, not the diamonds, show
      {6, 9, 1.0f, 2, "+0", 0, "获得钻石0, num:0, Proportion:1"},     // below the best: nothing credited or sent
      {8, 6, 1.0f, 3, "+1", 1, "获得钻石1, num:1, Proportion:1"},
      {0, 0, 1.0f, 0, "+0", 0, "获得钻石0, num:0, Proportion:1"},
      {-2, 0, 1.0f, 0, "+0", 0, "获得钻石0, num:0, Proportion:1"},
  };
  ViewCom::UI_win* first = nullptr;
  int credited = 0;
  std::vector<std::string> expectedUploads;
  for (const Case& c : cases) {
    SCOPED_TRACE("OpenWin(" + std::to_string(c.cur) + ", " + std::to_string(c.last) + ", " +
                 std::to_string(c.proportion) + ")");
    const std::size_t linesBefore = log.count(c.logged);
    results().OpenWin(nullptr, c.cur, c.last, c.proportion);
    settleUploads();
    ViewCom::UI_win* ui = shownWin();
    ASSERT_NE(ui, nullptr);
    if (!first) first = ui;
    EXPECT_EQ(ui, first) << "made once, reused for every result";
    EXPECT_EQ(ui->parent(), uiLayer());
    EXPECT_EQ(ui->Xing->selectedIndex(), c.xing);
    EXPECT_EQ(ui->DiamondNum->text(), c.diamondNum);
    credited += c.diamonds;
    if (c.diamonds != 0) expectedUploads.push_back(R"({"diamond":)" + std::to_string(c.diamonds) + R"(,"gold":0})");
    EXPECT_EQ(TopCmd::inst().GetDiamond(), credited) << "through TopCmd::SetDiamond";
    EXPECT_EQ(uploads(), expectedUploads) << "only diamonds are sent, and nothing for 0";
    EXPECT_EQ(log.count(c.logged), linesBefore + 1);
  }
}

TEST_F(WinOrLoseTest, EachButtonGivesItsChoiceOnceToTheNewestHandlerAndBothScreensLeave) {
  struct Case {
    bool win;
    WinOrLoseChoice choice;
  };
  const Case cases[] = {
      {true, WinOrLoseChoice::Home},     {true, WinOrLoseChoice::Next},    {true, WinOrLoseChoice::Again},
      {false, WinOrLoseChoice::Home},    {false, WinOrLoseChoice::Revive}, {false, WinOrLoseChoice::Again},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.win ? "win " : "lose ") + std::to_string(static_cast<int>(c.choice)));
    std::vector<int> older, newer;
    auto open = [&](std::vector<int>& into) {
      auto handler = [&into](int choice) { into.push_back(choice); };
      if (c.win)
        results().OpenWin(handler, 9, 9, 1.0f);
      else
        results().OpenLose(handler);
    };
    auto button = [&] {
      return c.win ? result_screens::winButton(shownWin(), c.choice)
                   : result_screens::loseButton(shownLose(), c.choice);
    };
    open(older);
    ASSERT_TRUE(result_screens::tap(button()));
    EXPECT_EQ(older, std::vector<int>{static_cast<int>(c.choice)});
    EXPECT_EQ(shownWin(), nullptr);
    EXPECT_EQ(shownLose(), nullptr);
    EXPECT_TRUE(uiLayer()->children().empty());

    open(newer);
    ASSERT_TRUE(result_screens::tap(button()));
    EXPECT_EQ(older.size(), 1u) << "the earlier handler is replaced";
    EXPECT_EQ(newer, std::vector<int>{static_cast<int>(c.choice)});
  }
}

TEST_F(WinOrLoseTest, TheHandlerRunsWhileTheScreenIsUpAndWhatItOpensIsTakenOffRightAfter) {
  // A handler opening either screen again: the one it opens is already up
  // (nothing is added), and the press then takes both off.
  for (bool reopenWin : {true, false}) {
    SCOPED_TRACE(reopenWin ? "the handler opens the win screen" : "the handler opens the lose screen");
    std::vector<int> next;
    bool upDuringHandler = false;
    results().OpenLose([&](int) {
      upDuringHandler = shownLose() != nullptr;
      auto handler = [&next](int choice) { next.push_back(choice); };
      if (reopenWin)
        results().OpenWin(handler, 5, 5, 1.0f);
      else
        results().OpenLose(handler);
    });
    ASSERT_TRUE(result_screens::tap(shownLose()->RebornBtn));
    EXPECT_TRUE(upDuringHandler);
    EXPECT_EQ(shownWin(), nullptr);
    EXPECT_EQ(shownLose(), nullptr);

    // The handler it set is the one kept: the next open's button reaches it.
    results().OpenLose(results().m_callback);
    ASSERT_TRUE(result_screens::tap(shownLose()->Home));
    EXPECT_EQ(next, std::vector<int>{1});
  }
}

TEST_F(WinOrLoseTest, OpeningAScreenThatIsAlreadyOnALayerAddsNothing) {
  results().OpenWin(nullptr, 9, 9, 1.0f);
  results().OpenWin(nullptr, 9, 9, 1.0f);
  EXPECT_EQ(uiLayer()->children().size(), 1u);

  // A screen someone put on another layer stays there.
  ViewCom::UI_lose* lose = results().uI_Lose.get();
  ASSERT_NE(lose, nullptr);
  UIManager::Instance().add(lose, EUIDepth::top);
  results().OpenLose(nullptr);
  EXPECT_EQ(lose->parent(), UIManager::Instance().top);
  EXPECT_EQ(uiLayer()->children().size(), 1u);
}

TEST_F(WinOrLoseTest, EachScreenPlaysItsClipAtFullVolume) {
  struct Case {
    bool win;
    const char* line;
  };
  for (const Case& c : {Case{true, "播放音效Effects/pt2，音量为1"}, Case{false, "播放音效Effects/lose，音量为1"}}) {
    SCOPED_TRACE(c.line);
    if (c.win)
      results().OpenWin(nullptr, 9, 9, 1.0f);
    else
      results().OpenLose(nullptr);
    EXPECT_TRUE(log.contains(c.line));
    auto voices = SoundMgr::Instance().m_SoundEffect->voices();
    ASSERT_EQ(voices.size(), 1u) << "the clip is built in";
    EXPECT_FLOAT_EQ(voices[0].volume, 1.0f);
    frames(60);   // both clips are over within two seconds
    EXPECT_TRUE(SoundMgr::Instance().m_SoundEffect->voices().empty());
  }
}

TEST_F(WinOrLoseTest, TheScreensBindTheirTransitionsAndStarsOnlyUnderTheirOwnSpelling) {
  ViewCom::UI_win* win = results().uI_Win.get();
  ViewCom::UI_lose* lose = results().uI_Lose.get();
  ASSERT_NE(win, nullptr);
  ASSERT_NE(lose, nullptr);

  // " 光芒" with its leading blank on the win screen, "光芒" without on the lose screen.
  ASSERT_NE(win->GuangMang, nullptr);
  EXPECT_EQ(win->GuangMang->name(), " 光芒");
  EXPECT_EQ(win->getTransition("光芒"), nullptr);
  ASSERT_NE(lose->GuangMang, nullptr);
  EXPECT_EQ(lose->GuangMang->name(), "光芒");
  EXPECT_EQ(lose->getTransition(" 光芒"), nullptr);
  ASSERT_NE(lose->Yu, nullptr);
  EXPECT_EQ(lose->Yu->name(), "雨");

  ASSERT_NE(win->Xing, nullptr);
  EXPECT_EQ(win->Xing->name(), "星");
  EXPECT_EQ(win->getController("Xing"), nullptr);
  EXPECT_EQ(win->Xing->pageCount(), 4) << "no star to three stars";
  EXPECT_TRUE(win->c1 && win->NextTopic && win->Agian && win->Home && win->DiamondNum && win->CoinNum && win->t2 &&
              win->t3 && win->t4);
  EXPECT_TRUE(lose->yu && lose->Home && lose->RebornBtn && lose->Agian);
}

TEST_F(WinOrLoseTest, AScreenDisposedWithItsLayerIsMadeAgainWithItsButtons) {
  results().OpenWin(nullptr, 9, 9, 1.0f);
  ASSERT_NE(shownWin(), nullptr);
  UIManager::Instance().removeLayer(EUIDepth::ui);   // a scene change clearing the layer
  frames(1);

  std::vector<int> chosen;
  results().OpenWin([&chosen](int choice) { chosen.push_back(choice); }, 9, 9, 1.0f);
  ASSERT_NE(shownWin(), nullptr) << "a fresh screen, not the disposed one";
  EXPECT_EQ(shownWin()->Xing->selectedIndex(), 3);
  ASSERT_TRUE(result_screens::tap(shownWin()->NextTopic));
  EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST_F(ResultScreensTest, WithoutThePackageTheDiamondsAreStillCreditedAndTheScreenComesOnceItIsLoaded) {
  std::vector<int> chosen;
  results().OpenWin([&chosen](int choice) { chosen.push_back(choice); }, 9, 0, 1.0f);
  settleUploads();
  EXPECT_EQ(TopCmd::inst().GetDiamond(), 3);
  EXPECT_EQ(uploads(), std::vector<std::string>{R"({"diamond":3,"gold":0})"});
  EXPECT_TRUE(log.contains("[WinOrLoseMgr] no win screen (package ViewCom not loaded); no choice will come"));
  EXPECT_EQ(shownWin(), nullptr);
  results().OpenLose(nullptr);
  EXPECT_EQ(shownLose(), nullptr);

  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  results().OpenLose([&chosen](int choice) { chosen.push_back(choice); });
  ASSERT_NE(shownLose(), nullptr);
  ASSERT_TRUE(result_screens::tap(shownLose()->Agian));
  EXPECT_EQ(chosen, std::vector<int>{0});
}

}  // namespace
