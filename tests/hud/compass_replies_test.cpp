// The prize wheel's answers from a scripted server: a refused or failed
// wheel request shows an alert whose Done leaves the wheel; awards whose
// weights leave nothing to draw, and a press before any award, count no
// spin; an amount without a page of its own leaves the sector's page; a
// tid that is no whole number asks for nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "missions/StartMapLearnCmd.h"
#include "platform/core/Dispatcher.h"
#include "ui/ViewCom/UI_Compass.h"
#include "ui/ViewCom/UI_ShanXing.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassUI.h"
#include "world/compass/CompassView.h"

namespace {

using namespace home_hub_test;

// The one endpoint each scripted reply here answers, and the one whose request count shows whether
// a tid was asked for.
constexpr const char* kWheelPath = "/api/v1/gift_turntable";

// The cases differ by type, amount and weight only; id, picture and name stay fixed. award(1, 12,
// 10) ends in "count":12,"weights":10}.
std::string award(int type, int count, int weights) {
  return R"({"gift_type":)" + std::to_string(type) + R"(,"gift_id":0,"gift_md5":"award_diamond.png","gift_name":"钻石","count":)" +
         std::to_string(count) + R"(,"weights":)" + std::to_string(weights) + "}";
}
// A comma goes in front of each award but the first, so an empty list still gives valid JSON:
// "count":0 with "data_list":[].
std::string wheel(const std::vector<std::string>& awards) {
  std::string list;
  for (const auto& a : awards) list += (list.empty() ? "" : ",") + a;
  return R"({"count":)" + std::to_string(awards.size()) + R"(,"data_list":[)" + list + "]}";
}

class CompassRepliesTest : public HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    logInLocally();
    UIManager::Instance();
    card = std::make_shared<MapNode>();
    card->index = 8;
    card->state = MapNodeState::Unlocked;
    content = std::make_shared<MapNodeContentTurntable>();
    StartMapLearnCmd::inst().model()->CurMapNode = card;
  }
  // The windows are closed and given a frame to go while the engine still runs; only then does the
  // base fixture take it down.
  void TearDown() override {
    modules().closeAll();
    frames(1);
    HomeHubFixture::TearDown();
  }
  // The tid is written before the content is handed to the command, and the window opens last,
  // because opening it is what sends the request. The same content object serves each open, so a
  // second call changes the tid in place.
  void open(const std::string& tid) {
    content->tid = tid;
    CompassCmd::inst().SetEnLevelVoCmd(card, content, 0);
    modules().open<CompassUI>();
  }
  /// Runs until every reply has been handled.
  void settle() {
    // Waits within a bound of 900. A failed ASSERT returns from this helper only, so the calling
    // test carries on with its own checks.
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 30 * 30));
    frames(2);
  }
  // Null when there is no window, when it is already disposed, or when its view is of another
  // type. The tests use the result unchecked, so call it only while the wheel is open.
  CompassView* view() {
    auto* window = modules().getModule<CompassUI>();
    return window && !window->isDisposed() ? dynamic_cast<CompassView*>(window->m_Iview.get()) : nullptr;
  }

  std::shared_ptr<MapNode> card;
  std::shared_ptr<MapNodeContentTurntable> content;
};

TEST_F(CompassRepliesTest, ARefusedOrFailedWheelRequestAlertsAndItsDoneLeavesTheWheel) {
  const struct {
    const char* what;
    bool drop;
    const char* alert;
    const char* error;
  } cases[] = {
      {"a reply with code 500", false, "转盘数据获取失败 500", "[ConnectSuccessed] GetTurntable, code 500 msg m"},
      {"no reply at all", true, "无法访问网络,请检查网络连接", "[ConnectFailed] GetTurntable, code 0 msg "},
  };
  // Both cases run on one engine, so the first must leave the wheel closed for the second. The two
  // log prefixes differ, so an error line left by the first case cannot satisfy the second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.drop)
      server->dropConnection("GET", kWheelPath);
    else
      server->reply("GET", kWheelPath, 200, reply(500, "null"));
    open("1030");
    // Waits for the alert itself, as that is the end both a refusal and a lost reply lead to.
    ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }, 30 * 30));
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    bool logged = false;
    for (const std::string& line : log.texts(core::LogLevel::Error)) logged |= line.starts_with(c.error);
    EXPECT_TRUE(logged);
    EXPECT_TRUE(modules().isOpen<CompassUI>());
    onTop<ViewCom::UI_Alert>().front()->Done->dispatchClick();
    frames(2);
    EXPECT_FALSE(modules().isOpen<CompassUI>()) << "the alert's Done leaves the wheel";
    EXPECT_EQ(modules().getModule<CompassUI>(), nullptr);
  }
}

TEST_F(CompassRepliesTest, AwardsThatWeighNothingAndAPressBeforeTheAwardsCountNoSpin) {
  // The expected weight is the plain sum of the awards' weights: -5 + 3 = -2 for the last case.
  // For the first it is 0 because nothing has arrived yet.
  const struct {
    const char* what;
    std::vector<std::string> awards;
    int weight;
  } cases[] = {
      {"no award yet", {}, 0},   // the reply held back until after the press
      {"every weight 0", {award(1, 1, 0), award(1, 2, 0)}, 0},
      {"a negative weight", {award(1, 1, -5), award(1, 2, 3)}, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty award list marks the case whose reply is held back for 300 ms. The other cases
    // register a second reply, and that one is what the wheel gets, as the weight check shows.
    const bool early = c.awards.empty();
    server->reply("GET", kWheelPath, 200, reply(200, wheel({award(1, 1, 10)})), {},
                  std::chrono::milliseconds(early ? 300 : 0));
    if (!early) server->reply("GET", kWheelPath, 200, reply(200, wheel(c.awards)));
    open("1030");
    // Settling in the early case would wait for the delayed reply, and the press would no longer
    // come before the awards.
    if (!early) settle();
    EXPECT_EQ(view()->weight, c.weight);
    view()->Start();
    frames(1);
    EXPECT_EQ(CompassCmd::inst().model()->PlayedCount, 0);
    EXPECT_EQ(view()->turning(), nullptr);
    EXPECT_FALSE(view()->spinning());
    // Lets the delayed reply arrive while the view that asked for it is still open, so the weight
    // can be read from it.
    settle();
    if (early) EXPECT_EQ(view()->weight, 10) << "the awards arrive after, and a press then spins";
    CompassView::Leave();
    frames(2);
  }
  // Checked once after the loop, so one upload in any of the three cases fails it.
  EXPECT_EQ(log.count("UpdateCourseScoreRequest  10  8  1"), 0u) << "no score uploaded";
}

TEST_F(CompassRepliesTest, AnAmountWithoutAPageLeavesTheSectorsPageAndANonNumericTidAsksForNothing) {
  server->reply("GET", kWheelPath, 200, reply(200, wheel({award(1, 12, 10), award(1, 0, 10), award(1, 10, 10)})));
  open("1030");
  settle();
  auto* ui = modules().getModule<CompassUI>()->UI_Compass;
  auto sector = [&](int i) { return dynamic_cast<ViewCom::UI_ShanXing*>(ui->Compass->getChild("Gift" + std::to_string(i))); };
  EXPECT_EQ(sector(0)->c1->selectedIndex(), 0) << "12 has no page";
  EXPECT_EQ(sector(1)->c1->selectedIndex(), 0) << "0 has no page";
  EXPECT_EQ(sector(2)->c1->selectedIndex(), 9) << "10 has the last";
  // The weights are kept as running totals: 10, 10 + 10 = 20, 20 + 10 = 30.
  EXPECT_EQ(view()->weights, (std::vector<int>{10, 20, 30}));
  // Three awards fill sectors 0 to 2, so sector 3 is the first without one.
  EXPECT_EQ(sector(3)->c2->selectedIndex(), 0) << "a sector past the list keeps the component's look";
  CompassView::Leave();
  frames(2);

  // Taken after the first wheel has had its answer, so the later comparison shows whether the
  // second opening sent anything.
  const std::size_t asked = server->requestCount(kWheelPath);
  open("wheel_10_1");
  settle();
  EXPECT_EQ(server->requestCount(kWheelPath), asked);
  EXPECT_EQ(log.count("[GetTurntable] tid \"wheel_10_1\" is no whole number, nothing asked"), 1u);
  EXPECT_EQ(view()->weight, 0);
}

}  // namespace
