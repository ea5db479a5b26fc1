// The exercise stand-ins as the HUD reaches them: the result screens'
// stars and diamonds (credited through the HUD's upload) with the choice
// the test makes, the card commands' recorded calls in order, and the card
// windows, each opened and closed by its own type.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/QAndACardUI.h"
#include "exercises/RolePlayUI.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/WinOrLoseMgr.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Dispatcher.h"
#include "server/api/AppConfig.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kMoneyPath = "/api/v1/user/diamond_gold";

class ExerciseStandInTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AppConfig::Configure(server.baseUrl(), "", "");
    server.reply("PUT", kMoneyPath, 200, R"({"code":200,"msg":"ok","data":{"gold":0,"diamond":4}})");
  }

  WinOrLoseMgr& results() { return WinOrLoseMgr::Instance(); }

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

TEST_F(ExerciseStandInTest, TheWinScreenCreditsTheStarsGainedTimesTheProportion) {
  struct Case {
    const char* what;
    int cur, last;
    float proportion;
    int stars, gained, diamonds;
  };
  const std::vector<Case> cases = {
      {"a first play with 9 lives", 9, 0, 1.5f, 3, 3, 4},
      {"a replay below the best: nothing credited", 6, 9, 1.0f, 2, 0, 0},
      {"a replay one star over the best", 8, 6, 1.0f, 3, 1, 1},
      {"no lives left", 0, 0, 2.0f, 0, 0, 0},
      {"one to five lives: one star", 5, 0, 0.5f, 1, 1, 0},
  };
  int credited = 0;
  std::vector<std::string> expectedUploads;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    results().OpenWin(nullptr, c.cur, c.last, c.proportion);
    settleUploads();
    credited += c.diamonds;
    if (c.diamonds != 0) expectedUploads.push_back(R"({"diamond":)" + std::to_string(c.diamonds) + R"(,"gold":0})");
    EXPECT_EQ(results().Stars, c.stars);
    EXPECT_EQ(results().Gained, c.gained);
    EXPECT_EQ(results().Diamonds, c.diamonds);
    EXPECT_EQ(TopCmd::inst().GetDiamond(), credited) << "through TopCmd::SetDiamond";
    EXPECT_EQ(uploads(), expectedUploads) << "only diamonds are uploaded, none for 0";
    EXPECT_EQ(results().Open, WinOrLoseMgr::Screen::Win);
  }
  EXPECT_TRUE(log.contains("获得钻石4, num:3, Proportion:1.5"));
  EXPECT_EQ(results().calls.list.front(), "OpenWin(9, 0, 1.5)");
}

TEST_F(ExerciseStandInTest, TheTestChoosesForEachScreen) {
  std::vector<int> choices;
  auto handler = [&choices](int choice) { choices.push_back(choice); };

  results().WinChoice = 2;
  results().OpenWin(handler, 3, 3, 1.0f);
  EXPECT_TRUE(choices.empty()) << "the child answers later, never inside OpenWin";
  frames(1);
  EXPECT_EQ(choices, std::vector<int>{2});
  EXPECT_EQ(results().Open, WinOrLoseMgr::Screen::None);

  results().OpenLose(handler);   // no choice set: waits for a press
  frames(3);
  EXPECT_EQ(choices.size(), 1u);
  EXPECT_EQ(results().Open, WinOrLoseMgr::Screen::Lose);
  results().Choose(3);
  results().Choose(1);           // no screen open any more: nothing
  EXPECT_EQ(choices, (std::vector<int>{2, 3}));

  // A handler that opens the next screen gets it; the press only closes the one it was on.
  results().LoseChoice = 0;
  results().OpenLose([&](int choice) {
    choices.push_back(choice);
    results().LoseChoice.reset();
    results().OpenLose(handler);
  });
  frames(2);
  EXPECT_EQ(choices, (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(results().Open, WinOrLoseMgr::Screen::None) << "taken off after the handler, as the real screens are";
  EXPECT_EQ(results().calls.list, (std::vector<std::string>{"OpenWin(3, 3, 1)", "OpenLose()", "OpenLose()", "OpenLose()"}));
}

TEST_F(ExerciseStandInTest, TheCardCommandsRecordTheirCallsInOrder) {
  auto word = ShareRecord(WordData{});
  word->en = "apple";
  ContentRef<WordData> gone = ShareRecord(WordData{});

  WordCardTopicCmd::inst().SetDecreaseLife(2.5f, 10);
  QAndACardCmd::inst().SetDecreaseLife(2.5f, 10);
  WordCardTopicCmd::inst().SetCounter(3);
  WordCardTopicCmd::inst().FillBlankInit(word);
  WordCardTopicCmd::inst().FillBlankTips(gone);

  EXPECT_EQ(StandInCalls::sequence(), (std::vector<std::string>{
                                          "WordCardTopicCmd.SetDecreaseLife(2.5, 10)",
                                          "QAndACardCmd.SetDecreaseLife(2.5, 10)",
                                          "WordCardTopicCmd.SetCounter(3)",
                                          "WordCardTopicCmd.FillBlankInit(apple)",
                                          "WordCardTopicCmd.FillBlankTips(none)",
                                      }));
  EXPECT_EQ(QAndACardCmd::inst().calls.list, std::vector<std::string>{"SetDecreaseLife(2.5, 10)"});
  EXPECT_EQ(WordCardTopicCmd::inst().calls.list.size(), 4u);
}

TEST_F(ExerciseStandInTest, EachCardWindowOpensAndClosesByItsOwnType) {
  const std::vector<ModuleType> windows = {
      ModuleType::of<SentenceFollowReadUI>(), ModuleType::of<ShortSentenceCardUI>(), ModuleType::of<SceneCardUI>(),
      ModuleType::of<WordFollowReadUI>(),     ModuleType::of<QAndACardUI>(),         ModuleType::of<WordCardTopicUI>(),
      ModuleType::of<RolePlayUI>(),
  };
  auto& modules = ModulesManager::instence();
  for (const auto& type : windows) modules.open(type);
  for (std::size_t closed = 0; closed < windows.size(); ++closed) {
    modules.close(windows[closed], true);
    for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(modules.isOpen(windows[i]), i > closed) << windows[i].name;
  }
}

}  // namespace
