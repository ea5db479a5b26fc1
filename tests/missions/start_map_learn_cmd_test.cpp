// The course map's command against a loopback server: the stored score and
// the unlock check read from the progress records; the unlock of the next
// card (straight through a store, one request per card, the loading panel
// and the callback per reply); the score upload only over the best, the
// best taken from the reply at once; every alert and log line of the two
// requests and the small alert's retry.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Dispatcher.h"
#include "platform/gui/UIPackage.h"
#include "platform/net/HttpClient.h"
#include "server/api/AppConfig.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/UI_AlertS.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace std::chrono_literals;

// Both the read of the records (GET) and the unlock of a card (POST) use this path, so a count by
// path alone mixes the two wherever a map is open.
constexpr const char* kProgressPath = "/api/v1/course_progress";
constexpr const char* kScorePath = "/api/v1/course_score";

// Leaves out the "data" key altogether when no data is given: body(500) yields
// {"code":500,"msg":"m"}. The failure tests look for that fixed "m" in their log lines.
std::string body(int code, const std::string& data = "") {
  return R"({"code":)" + std::to_string(code) + R"(,"msg":"m")" + (data.empty() ? "" : R"(,"data":)" + data) + "}";
}

/// The card's record as the server answers an upload or an unlock.
std::string record(int card, int best) {
  // The id 11, grade 10 and app_user_id 7 are fixed because the score test matches a log line that
  // spells them all out; change them together.
  return R"({"id":11,"grade":10,"card":)" + std::to_string(card) + R"(,"total_star":)" + std::to_string(best) +
         R"(,"app_user_id":7})";
}

/// A map of grade 10 (the grade read without a stored choice) whose cards the test lays out, on a loopback server.
class CourseMapCmdTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AppConfig::Configure(server.baseUrl(), "", "");
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    UIManager::Instance();
  }

  // The command is reached through its singleton, so a current card set by one call stays set for
  // the later calls of the same test.
  StartMapLearnCmd& cmd() { return StartMapLearnCmd::inst(); }
  StartMapLearnModel& model() { return *cmd().model(); }

  /// Cards numbered from 1 in map order, all Locked.
  void layOut(const std::vector<MapNodeType>& kinds) {
    // Dropping the old nodes matters: `nodes` holds shared pointers, and a card left there would
    // outlive the map it belonged to. After a new layout, fetch cards again with card().
    nodes.clear();
    model().Cards.clear();
    for (MapNodeType kind : kinds) {
      auto node = std::make_shared<MapNode>();
      node->type = kind;
      // Reads the size before the push, so the first card gets index 1 and id 101, the second
      // index 2 and id 102.
      node->index = static_cast<int>(nodes.size()) + 1;
      node->id = 100 + node->index;
      node->state = MapNodeState::Locked;
      nodes.push_back(node);
      model().Cards.push_back(node);
    }
  }
  /// The progress records as the map last received them: card number and best.
  void progress(const std::vector<std::pair<int, int>>& records) {
    // Replaces the whole list and keeps the given order, duplicates included. The order counts,
    // because a lookup stops at a card's first record.
    model().courseProgressVos.clear();
    for (auto [card, best] : records) {
      CourseProgressVo vo;
      vo.grade = 10;
      vo.card = card;
      vo.total_star = best;
      model().courseProgressVos.push_back(vo);
    }
  }
  // Takes the card number, not the vector position: card(1) is nodes[0]. A number outside the map,
  // 0 included, makes at() throw.
  ContentRef<MapNode> card(int index) { return nodes.at(index - 1); }

  /// Runs until every request sent so far has been answered and handled.
  void settle() {
    // A fatal failure here returns from settle() only, not from the test that called it, so the
    // checks after the call still run and may fail as well.
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 100000, 20s));
    frames(2);
  }
  // Gives the bodies in the order the server recorded them, over the whole test so far. A test
  // that repeats a step must either accumulate its expectations or cut off the earlier bodies.
  std::vector<std::string> bodies(const std::string& path) {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
      if (r.path == path) out.push_back(r.body);
    return out;
  }
  bool loadingShown() { return LoadingManager::Instance().loadingCom() != nullptr; }

  template <class T>
  std::vector<T*> onTop() {
    // Looks at the direct children of the top layer only, and skips an alert that is disposed but
    // still listed there. The failure tests need the casts for the two alert types to keep them
    // apart: with a small alert open, alertTexts() must be empty.
    std::vector<T*> found;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* item = dynamic_cast<T*>(child); item && !item->isDisposed()) found.push_back(item);
    return found;
  }
  std::vector<std::string> alertTexts() {
    std::vector<std::string> texts;
    for (auto* alert : onTop<ViewCom::UI_Alert>()) texts.push_back(alert->Content->text());
    return texts;
  }
  std::vector<std::string> smallAlertTexts() {
    std::vector<std::string> texts;
    for (auto* alert : onTop<ViewCom::UI_AlertS>()) texts.push_back(alert->Content->text());
    return texts;
  }

  LoopbackServer server;
  std::vector<std::shared_ptr<MapNode>> nodes;
};

TEST_F(CourseMapCmdTest, TheScoreAndTheLocksComeFromTheProgressRecords) {
  //                  1     2      3      4     5          6
  layOut({MapNodeType::Word, MapNodeType::Word, MapNodeType::Store, MapNodeType::Phrase, MapNodeType::Turntable,
          MapNodeType::Word});
  // Card 1 appears twice, with 9 and then 2, to show which record wins. Card 3 has a record with a
  // best of 0, which differs from having no record even though both read as score 0.
  progress({{1, 9}, {2, 4}, {1, 2}, {3, 0}});
  EXPECT_EQ(cmd().GetCardScore(1), 9) << "the first record of a card counts";
  EXPECT_EQ(cmd().GetCardScore(2), 4);
  EXPECT_EQ(cmd().GetCardScore(4), 0) << "no record";
  // True goes with the card that has a record (3) and false with the one that has none (4). Both
  // nodes are in state Locked, so the answer cannot come from the node's own state.
  EXPECT_TRUE(cmd().IsLock(card(3)));
  EXPECT_FALSE(cmd().IsLock(card(4)));

  // Found by its number, this node would pass for card 1 and give card 2 as the next open card.
  // The empty result expected below shows that the node itself must be on the map.
  auto stranger = std::make_shared<MapNode>();   // a card of no loaded map, numbered like card 1
  stranger->index = 1;
  struct Case {
    const char* what;
    ContentRef<MapNode> card;
    // What IsNextCourseLockBoo returns. False does not by itself mean that the next card is open:
    // the last card and a card not on the map give false too, with nextOpen empty.
    bool nextLocked;
    ContentRef<MapNode> nextOpen;   // IsNextCourseLock
  };
  // The two queries can disagree. For card 2 the next card is a store with a record, so
  // IsNextCourseLock returns it while IsNextCourseLockBoo still says true. A turntable gets no
  // such treatment: card 5 has no record, so card 4 gives true and nothing.
  const Case cases[] = {
      {"a card not on the map", stranger, false, {}},
      {"a card gone with its map", ContentRef<MapNode>{}, false, {}},
      {"the next card recorded", card(1), false, card(2)},
      {"a store next, though recorded", card(2), true, card(3)},
      {"the next card without a record", card(3), true, {}},
      {"a turntable next", card(4), true, {}},
      {"the next card after a turntable", card(5), true, {}},
      {"the last card", card(6), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cmd().IsNextCourseLockBoo(c.card), c.nextLocked);
    // Compares the nodes by identity; two empty references both lock to null and so count as
    // equal.
    EXPECT_EQ(cmd().IsNextCourseLock(c.card).lock(), c.nextOpen.lock());
  }
}

TEST_F(CourseMapCmdTest, AnUnlockThroughAStoreSendsTwoRequestsAndCallsBackForEach) {
  layOut({MapNodeType::Word, MapNodeType::Word, MapNodeType::Store, MapNodeType::Word});
  progress({{1, 3}, {2, 0}});
  // Set apart from the other cards so that the log line checked below shows the state is the
  // card's own: card 2 prints UnlockedTrue, card 3 LockedTrue.
  nodes[1]->state = MapNodeState::Unlocked;
  // Whichever reply comes second waits, so the panel's end can be seen between the two.
  server.replySequence("POST", kProgressPath, {LoopbackServer::Reply(200, body(200, record(4, 0))),
                                               LoopbackServer::Reply(200, body(200, record(3, 0)), {}, 800ms)});
  int called = 0;
  cmd().UnlockGK(card(2), [&called] { ++called; });
  EXPECT_EQ(model().CurMapNode.lock(), nodes[1]);
  // Set as soon as the unlock goes through the store, before a reply has been handled. In the test
  // where no unlock is needed it stays false.
  EXPECT_TRUE(model().IsPlayGiftTips);
  EXPECT_TRUE(loadingShown());
  const auto sent = [this](int card) { return log.count("UpdateCourseProgressRequest 10  " + std::to_string(card)); };
  EXPECT_EQ(sent(4), 1u);
  EXPECT_EQ(sent(3), 1u);
  auto lines = log.lines();
  auto at = [&](const std::string& text) {
    // A text that is absent gives the position past the last line, which would still satisfy "less
    // than" if it were the second one. The two counts above rule that out.
    return std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }) - lines.begin();
  };
  EXPECT_LT(at("UpdateCourseProgressRequest 10  4"), at("UpdateCourseProgressRequest 10  3"))
      << "the card after the store goes first";
  EXPECT_TRUE(log.contains("IsNextCourseLockBoo 2  UnlockedTrue"));
  EXPECT_TRUE(log.contains("IsNextCourseLockBoo 3  LockedTrue"));

  // Stops at the first callback. settle() would wait for both replies and miss the moment between
  // them.
  ASSERT_TRUE(eng().runUntil([&] { return called == 1; }, 100000, 10s));
  frames(40);   // the panel's closing transition, well within the second reply's wait
  EXPECT_FALSE(loadingShown()) << "hidden at the first success";
  EXPECT_EQ(called, 1);
  settle();
  EXPECT_EQ(called, 2) << "once per successful reply";
  EXPECT_EQ(log.count("OnConnectUpdateCourseProgressSuccessed "), 2u);
  std::vector<std::string> got = bodies(kProgressPath);
  // The requests may reach the server in either order, so the bodies are sorted before comparing;
  // the order of sending was checked from the log instead.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{R"({"grade":10,"card":3})", R"({"grade":10,"card":4})"}));
  EXPECT_TRUE(alertTexts().empty());
  EXPECT_TRUE(smallAlertTexts().empty());
}

TEST_F(CourseMapCmdTest, ASuccessfulUnlockMakesTheOpenMapReloadItsProgress) {
  server.reply("GET", kProgressPath, 200, body(200, "[" + record(1, 0) + "]"));
  server.reply("POST", kProgressPath, 200, body(200, record(2, 0)));
  // Counts GETs only, because the unlock's own POST goes to the same path. Each comparison adds 1
  // or 0.
  const auto reloads = [this] {
    std::size_t n = 0;
    for (const auto& r : server.requests()) n += r.method == "GET" && r.path == kProgressPath;
    return n;
  };
  layOut({MapNodeType::Word, MapNodeType::Word});
  progress({{1, 0}});
  // A null callback is allowed here: the successful reply must be handled without one.
  cmd().UnlockGK(card(1), nullptr);
  settle();
  EXPECT_EQ(reloads(), 0u) << "no map open";

  ModulesManager::instence().open<StartMapLearnUI>();
  settle();
  // Taken after the map has settled, so that whatever it loaded on opening is part of the baseline
  // and the unlock alone accounts for the one extra GET.
  const std::size_t before = reloads();
  layOut({MapNodeType::Word, MapNodeType::Word});   // the test's cards again, whatever the map loaded
  progress({{1, 0}});
  cmd().UnlockGK(card(1), nullptr);
  settle();
  EXPECT_EQ(reloads(), before + 1);
  ModulesManager::instence().closeAll();
}

TEST_F(CourseMapCmdTest, NothingIsSentOrCalledBackWhenTheNextCardNeedsNoUnlock) {
  layOut({MapNodeType::Word, MapNodeType::Word});
  progress({{1, 3}, {2, 0}});
  server.reply("POST", kProgressPath, 200, body(200, record(2, 0)));
  // Card 1 has a next card with a record, card 2 has no next card. Both still become the current
  // card. The server is ready to answer with success, so a stray request would reach the callback
  // and fail the test.
  for (int index : {1, 2}) {
    SCOPED_TRACE(index);
    cmd().UnlockGK(card(index), [] { ADD_FAILURE() << "called back without a request"; });
    EXPECT_EQ(model().CurMapNode.lock(), nodes[index - 1]);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(log.contains("IsNextCourseLockBoo " + std::to_string(index) + "  LockedFalse"));
  }
  settle();
  EXPECT_EQ(server.requestCount(kProgressPath), 0u);
  EXPECT_FALSE(model().IsPlayGiftTips);
}

TEST_F(CourseMapCmdTest, AFailedUnlockAlertsLogsAndOnlyTheSmallAlertsCancelTriesAgain) {
  struct Case {
    const char* what;
    LoopbackServer::Reply reply;
    bool unreachable;
    std::vector<std::string> alert;
    std::vector<std::string> smallAlert;
    const char* logged;
  };
  // The three failures arrive differently. A refusal is an HTTP 200 whose body carries code 500
  // and opens the large alert; an HTTP error and a missing network open the small one. Without
  // network nothing reaches the server and the logged code is 0.
  const Case cases[] = {
      {"the server refuses", {200, body(500)}, false, {"解锁课程失败 500"}, {},
       "[ConnectSuccessed] UpdateCourseProgress code 500 msg m"},
      {"an HTTP error", {503, ""}, false, {}, {"解锁课程失败 503"},
       "[ConnectFailed] UpdateCourseProgress code 503 msg Service Unavailable"},
      {"no network", {200, body(200)}, true, {}, {"无法访问网络,请检查网络连接"},
       "[ConnectFailed] UpdateCourseProgress code 0 msg NetworkReachability.NotReachable"},
  };
  for (const Case& c : cases) {
    for (bool cancel : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (cancel ? ", Cancel" : ", Done"));
      // Each pass needs card 2 without a record again; otherwise no unlock would be sent.
      layOut({MapNodeType::Word, MapNodeType::Word});
      progress({{1, 0}});
      server.reply("POST", kProgressPath, c.reply.status, c.reply.body);
      net::HttpClient::instance().setReachable(!c.unreachable);
      const std::size_t before = server.requestCount(kProgressPath);
      int called = 0;
      cmd().UnlockGK(card(1), [&called] { ++called; });
      settle();
      // The loading panel must go away on failure too, not only on success.
      ASSERT_TRUE(eng().runUntil([&] { return !loadingShown(); }, 60));
      EXPECT_EQ(alertTexts(), c.alert);
      EXPECT_EQ(smallAlertTexts(), c.smallAlert);
      EXPECT_EQ(log.count(c.logged), 1u);
      EXPECT_EQ(called, 0);

      // The answer to the alert; the retry finds the server answering.
      server.reply("POST", kProgressPath, 200, body(200, record(2, 0)));
      net::HttpClient::instance().setReachable(true);
      // The large alert is answered with Done in both passes, so a refusal is never retried here.
      if (!c.alert.empty()) onTop<ViewCom::UI_Alert>().front()->Done->dispatchClick();
      if (!c.smallAlert.empty()) {
        auto* small = onTop<ViewCom::UI_AlertS>().front();
        (cancel ? small->Cancel : small->Done)->dispatchClick();
      }
      settle();
      const bool retried = cancel && !c.smallAlert.empty();
      // Without network the first try never arrives, so only a retry counts: 1 or 0. Otherwise the
      // first try counts as well: 2 with a retry, 1 without.
      EXPECT_EQ(server.requestCount(kProgressPath) - before, c.unreachable ? (retried ? 1u : 0u) : (retried ? 2u : 1u));
      EXPECT_EQ(called, retried ? 1 : 0) << "the retry keeps the callback";
      EXPECT_TRUE(alertTexts().empty());
      EXPECT_TRUE(smallAlertTexts().empty());
      // Each pass expects its log line exactly once, and every failure runs twice, so the lines of
      // the pass before must go.
      log.clear();
    }
  }
}

TEST_F(CourseMapCmdTest, AScoreIsUploadedOnlyOverTheBestAndTheReplysBestCountsAtOnce) {
  layOut({MapNodeType::Word, MapNodeType::Word, MapNodeType::Word});
  progress({{1, 5}, {2, 3}, {3, 0}});
  cmd().UnlockGK(card(2), nullptr);   // makes card 2 current; card 3 is open, so nothing is sent
  server.reply("POST", kScorePath, 200, body(200, record(2, 7)));   // the server's best may beat the score sent

  struct Step {
    int score;
    const char* sent;   // the upload's body, or nothing
    int bestAfter;
  };
  // The steps build on each other. From a best of 3, the 4 is sent and the reply raises the best
  // to 7; 5 is then below it and stays unsent. 8 is sent, but the same reply says 7, so the best
  // remains 7 and not the 8 just uploaded.
  const Step steps[] = {
      {3, nullptr, 3},                               // equal to the best
      {2, nullptr, 3},
      {4, R"({"grade":10,"card":2,"star":4})", 7},   // one higher: sent; the reply's best is kept
      {5, nullptr, 7},                               // compared with the new best
      {8, R"({"grade":10,"card":2,"star":8})", 7},
  };
  std::vector<std::string> expected;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.score);
    cmd().UpdateScore(s.score);
    // The score is stored even when it is too low to be sent.
    EXPECT_EQ(cmd().m_score, s.score);
    settle();
    if (s.sent) {
      expected.push_back(s.sent);
      EXPECT_EQ(log.count("UpdateCourseScoreRequest  10  2  " + std::to_string(s.score)), 1u);
    }
    // bodies() returns all uploads so far, hence the growing list; a step without an upload must
    // leave it unchanged.
    EXPECT_EQ(bodies(kScorePath), expected);
    EXPECT_EQ(cmd().GetCardScore(2), s.bestAfter);
  }
  EXPECT_EQ(log.count("app_user_id: 7,total_star: 7,grade: 10,card: 2,id: 11"), 2u);
  EXPECT_EQ(cmd().GetCardScore(1), 5) << "other cards keep theirs";
}

TEST_F(CourseMapCmdTest, AReplyWithoutItsRecordKeepsTheUploadedScoreAsANewRecord) {
  layOut({MapNodeType::Word, MapNodeType::Word});
  progress({{1, 0}, {2, 0}});
  // Card 2 is the last card, so this only makes it current and sends nothing.
  cmd().UnlockGK(card(2), nullptr);
  progress({});   // the card has no record yet: its best reads 0
  server.reply("POST", kScorePath, 200, body(200));
  cmd().UpdateScore(6);
  settle();
  ASSERT_EQ(model().courseProgressVos.size(), 1u);
  EXPECT_EQ(model().courseProgressVos[0].card, 2);
  EXPECT_EQ(cmd().GetCardScore(2), 6);
  // The same score again no longer beats the best, now 6 from the new record, so the request count
  // stays at 1.
  cmd().UpdateScore(6);
  settle();
  EXPECT_EQ(server.requestCount(kScorePath), 1u);
}

TEST_F(CourseMapCmdTest, WithoutACurrentCardNothingIsUploadedAndTheLogSaysSo) {
  server.reply("POST", kScorePath, 200, body(200, record(1, 3)));
  // Relies on no card being current when the test starts; the second upload below covers a card
  // that was there and has gone.
  cmd().UpdateScore(3);
  layOut({MapNodeType::Word});
  cmd().PlayNextCardGame(card(1));
  // Both lists are emptied so that neither can keep the card alive.
  nodes.clear();   // the map replaced: the current card is gone
  model().Cards.clear();
  cmd().UpdateScore(4);
  settle();
  EXPECT_EQ(server.requestCount(kScorePath), 0u);
  EXPECT_TRUE(log.contains("UpdateScore 3: no current card, nothing uploaded"));
  EXPECT_TRUE(log.contains("UpdateScore 4: no current card, nothing uploaded"));
  EXPECT_EQ(cmd().m_score, 4);
}

TEST_F(CourseMapCmdTest, AFailedUploadAlertsLogsAndOnlyTheSmallAlertsCancelUploadsAgain) {
  struct Case {
    const char* what;
    LoopbackServer::Reply reply;
    bool unreachable;
    std::vector<std::string> alert;
    std::vector<std::string> smallAlert;
    const char* logged;
  };
  const Case cases[] = {
      {"the server refuses", {200, body(500)}, false, {"上传课程分数失败 500"}, {},
       "[ConnectSuccessed] UpdateCourseScore code 500 msg m"},
      {"an HTTP error", {503, ""}, false, {}, {"上传课程分数失败 503"},
       "[ConnectFailed] UpdateCourseScore code 503 msg Service Unavailable"},
      {"no network", {200, body(200)}, true, {}, {"无法访问网络,请检查网络连接"},
       "[ConnectFailed] UpdateCourseScore code 0 msg NetworkReachability.NotReachable"},
  };
  layOut({MapNodeType::Word, MapNodeType::Word});
  progress({{1, 2}, {2, 0}});
  // Card 2 has a record, so this makes card 1 current without a request.
  cmd().UnlockGK(card(1), nullptr);
  for (const Case& c : cases) {
    for (bool cancel : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (cancel ? ", Cancel" : ", Done"));
      // A retried pass leaves the best at 5, and a score of 5 would then not be sent at all. Going
      // back to 2 makes every pass start with an upload.
      progress({{1, 2}, {2, 0}});
      server.reply("POST", kScorePath, c.reply.status, c.reply.body);
      net::HttpClient::instance().setReachable(!c.unreachable);
      const std::size_t before = server.requestCount(kScorePath);
      cmd().UpdateScore(5);
      settle();
      EXPECT_EQ(alertTexts(), c.alert);
      EXPECT_EQ(smallAlertTexts(), c.smallAlert);
      EXPECT_EQ(log.count(c.logged), 1u);
      EXPECT_EQ(cmd().GetCardScore(1), 2) << "a failed upload leaves the best";

      server.reply("POST", kScorePath, 200, body(200, record(1, 5)));
      net::HttpClient::instance().setReachable(true);
      cmd().m_score = 6;   // the retry sends the last score given, whatever it was
      if (!c.alert.empty()) onTop<ViewCom::UI_Alert>().front()->Done->dispatchClick();
      if (!c.smallAlert.empty()) {
        auto* small = onTop<ViewCom::UI_AlertS>().front();
        (cancel ? small->Cancel : small->Done)->dispatchClick();
      }
      settle();
      const bool retried = cancel && !c.smallAlert.empty();
      std::vector<std::string> sent = bodies(kScorePath);
      // Drops the uploads of the earlier passes, leaving those of this one.
      sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
      std::vector<std::string> expected;
      if (!c.unreachable) expected.push_back(R"({"grade":10,"card":1,"star":5})");
      if (retried) expected.push_back(R"({"grade":10,"card":1,"star":6})");
      EXPECT_EQ(sent, expected);
      // After a retry the best is the 5 in the reply, not the 6 that was sent; without one it is
      // still 2.
      EXPECT_EQ(cmd().GetCardScore(1), retried ? 5 : 2);
      EXPECT_TRUE(alertTexts().empty());
      EXPECT_TRUE(smallAlertTexts().empty());
      log.clear();
    }
  }
}

}  // namespace
