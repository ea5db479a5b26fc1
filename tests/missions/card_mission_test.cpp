// The card mission base as every mission uses it: the loading floor and
// what the panel shows, the overall progress, the completion's total of
// failures, and the load-failure alert with its way back to the map.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/EventArgs.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/Eloading.h"
#include "missions/MissionStoreTest.h"
#include "missions/StartMapLearnUI.h"
#include "platform/gui/UIButton.h"
#include "platform/net/HttpClient.h"
#include "server/api/AppConfig.h"

namespace {

// Adds nothing of its own: the mission factory, the panel and alert readers, the raised events and
// the server all come from the base. The class only gives these tests their own suite name.
class CardMissionTest : public MissionStoreTest {};

TEST_F(CardMissionTest, TheFloorRisesOnePerFiveSecondsToNinetyNineAndShowsOnlyWithAReport) {
  auto m = mission();
  m->StartFakeProgress();
  // One 5 s tick and two frames to spare.
  frames(30 * 5 + 2);
  EXPECT_EQ(m->fakeProgress, 1.0f);
  EXPECT_EQ(panelText(), "") << "a tick alone draws nothing";
  m->ShowLoadingProgress(0.5f, -1.0f);
  EXPECT_EQ(panelText(), "1%") << "the floor beats a smaller report";
  m->ShowLoadingProgress(40.0f, -1.0f);
  EXPECT_EQ(panelText(), "40%");

  // 600 s would be 120 ticks, well over the cap, so the floor has to stop at 99.
  frames(30 * 60 * 10);   // ten minutes of stalled loading
  EXPECT_EQ(m->fakeProgress, 99.0f);
  m->ShowLoadingProgress(40.0f, -1.0f);
  EXPECT_EQ(panelText(), "99%");
  frames(30 * 10);
  EXPECT_EQ(m->fakeProgress, 99.0f) << "and stays there";

  // Stopped: back to 0, and no tick comes any more.
  Timer::Ptr timer = m->fakeProgressTimer;
  // Stopping clears the mission's timer field, so the handle copied above is the only way left to
  // see that the timer itself has ended.
  m->StopFakeProgress();
  EXPECT_EQ(m->fakeProgress, 0.0f);
  EXPECT_EQ(m->fakeProgressTimer, nullptr);
  EXPECT_TRUE(timer->isDone());
  frames(30 * 6);
  EXPECT_EQ(m->fakeProgress, 0.0f);
}

TEST_F(CardMissionTest, ProgressIsTheGamesDonePlusTheCurrentPartOverAllGames) {
  struct Case {
    int games;
    int gameIndex;
    float fraction;
    float expected;
  };
  // gameIndex counts from 1, so the games done are one fewer: game 2 of 4 at half gives (1 + 0.5)
  // / 4 = 0.375. The first game at 0 gives 0 and the last at 1 gives exactly 1.
  const Case cases[] = {{4, 2, 0.5f, 0.375f}, {4, 1, 0.0f, 0.0f}, {4, 4, 1.0f, 1.0f}, {1, 1, 0.3f, 0.3f}};
  for (const Case& c : cases) {
    // Marks a failing case by both numbers: 402 is game 2 of 4.
    SCOPED_TRACE(c.games * 100 + c.gameIndex);
    raised.clear();
    auto m = mission(c.games);
    m->gameIndex = c.gameIndex;
    m->ReportProgress(c.fraction);
    ASSERT_EQ(count(EventDefine::MISSION_PROGRESS), 1);
    auto value = EventArg<float>(first(EventDefine::MISSION_PROGRESS)->args, 0);
    ASSERT_TRUE(value) << "a float";
    EXPECT_FLOAT_EQ(*value, c.expected);
  }
}

TEST_F(CardMissionTest, CompletionAfterTheLastGameSendsTheSumOfItsFailures) {
  auto m = mission(3);
  for (int fails : {0, 2, 1}) {
    // Checked before each game ends, so a completion sent after the first or second game would
    // fail here. The total is 0 + 2 + 1 = 3.
    EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 0);
    m->OnGameEnd(fails);
  }
  ASSERT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 1);
  auto total = EventArg<int>(first(EventDefine::OPEN_MISSION_COMPLETED_UI)->args, 0);
  ASSERT_TRUE(total) << "an int";
  EXPECT_EQ(*total, 3);
  EXPECT_TRUE(m->IsAllGamesDone());
}

TEST_F(CardMissionTest, AFailedLoadAlertsWithTheNetworksStateAndItsButtonLeavesForTheMap) {
  struct Case {
    bool reachable;
    const char* text;
  };
  const Case cases[] = {{true, "资源加载失败"}, {false, "无法访问网络,请检查网络连接"}};
  // The map asks for the child's progress when it opens.
  AppConfig::Configure(server.baseUrl(), "", "");
  server.reply("GET", "/api/v1/course_progress", 200, R"({"code":200,"msg":"m","data":[]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    nextCase();
    // Closes the map that the previous case opened; otherwise the isOpen check below would pass
    // without the button doing anything.
    ModulesManager::instence().closeAll();
    net::HttpClient::instance().setReachable(c.reachable);
    auto m = mission();
    m->StartFakeProgress();
    m->ShowLoadingProgress(30.0f, -1.0f);
    m->OnLoadFailed();
    m->OnLoadFailed();   // a second report of the same load
    // Both calls to OnLoadFailed may give one alert only, and its text depends on whether the
    // network is reachable at that moment.
    EXPECT_EQ(alerts(), std::vector<std::string>{c.text});
    EXPECT_EQ(m->fakeProgressTimer, nullptr);
    EXPECT_EQ(m->fakeProgress, 0.0f);
    EXPECT_EQ(count(EventDefine::MISSION_EXIT), 0) << "nothing leaves before the child answers";

    // Finds the alert still on show by skipping those already disposed; if there were several, the
    // last child would win.
    ViewCom::UI_Alert* alert = nullptr;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* a = dynamic_cast<ViewCom::UI_Alert*>(child); a && !a->isDisposed()) alert = a;
    ASSERT_NE(alert, nullptr);
    alert->Done->dispatchClick();
    EXPECT_EQ(count(EventDefine::MISSION_EXIT), 1);
    EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>());
    frames(30);
    EXPECT_EQ(LoadingManager::Instance().loadingCom(), nullptr) << "the panel is hidden";
    // Leaving closes the mission's alert. Offline, the map's own progress request fails as it
    // opens and puts up a new alert with the same text.
    if (c.reachable)
      EXPECT_TRUE(alerts().empty());
    else
      EXPECT_EQ(alerts(), std::vector<std::string>{c.text}) << "the reopened map cannot reach the server either";
  }
  // The client is a shared instance, so the offline state of the last case must not reach later
  // tests.
  net::HttpClient::instance().setReachable(true);
}

}  // namespace
