// The ranking window: what it asks the server for at opening and on the
// toggle, how the levels, counts and stars fill the banners and the
// reached-level marker "dj", what a second opening shows before its
// replies, and what every kind of failed reply shows and keeps.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "HomeHubFixture.h"
#include "hud/rank/RankCmd.h"
#include "hud/rank/RankUI.h"
#include "platform/engine/Input.h"
#include "ui/ViewCom/UI_RankBanner.h"
#include "ui/ViewCom/UI_Ranking.h"

namespace {

using namespace home_hub_test;
using Reply = LoopbackServer::Reply;

constexpr const char* kLevelsPath = "/api/v1/rank_setting";
constexpr const char* kCountsPath = "/api/v1/statistics";
constexpr const char* kProgressPath = "/api/v1/course_progress";

std::string levelsData(const std::vector<std::pair<std::string, int>>& levels) {
  std::string list;
  for (const auto& [name, star] : levels)
    list += std::string(list.empty() ? "" : ",") + R"({"rank_name":")" + name + R"(","star":)" + std::to_string(star) + "}";
  return "[" + list + "]";
}
std::string countsData(const std::vector<int>& counts) {
  std::string list;
  for (int c : counts) list += (list.empty() ? "" : ",") + std::to_string(c);
  return "[" + list + "]";
}
/// One course-progress record per card, with these stars.
std::string progressData(const std::vector<int>& stars) {
  std::string list;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const std::string card = std::to_string(i + 1);
    list += std::string(list.empty() ? "" : ",") + R"({"id":)" + card + R"(,"app_user_id":7,"grade":10,"card":)" +
            card + R"(,"total_star":)" + std::to_string(stars[i]) + "}";
  }
  return "[" + list + "]";
}

class RankTest : public HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    logIn();
  }
  void logIn() {
    logInLocally();
    UserInfo::myUserData()->region_id = 31;
    UserInfo::myUserData()->school = "实验小学";
  }
  void restart() {
    restartEngine();
    logIn();
  }

  ViewCom::UI_Ranking* window() {
    RankUI* w = modules().getModule<RankUI>();
    return w ? w->UI_Ranking : nullptr;
  }
  /// The level names the banners have pages for (the backend's ladder).
  std::vector<std::string> names() {
    std::vector<std::string> found;
    if (ViewCom::UI_RankBanner* b = ViewCom::UI_RankBanner::CreateInstance()) {
      for (const auto& page : b->Level->pages()) found.push_back(page.name);
      b->dispose();
    }
    return found;
  }
  std::vector<ViewCom::UI_RankBanner*> banners() {
    auto* ui = window();
    return {ui->S0, ui->S1, ui->S2, ui->S3};
  }
  std::vector<std::string> infos() {
    std::vector<std::string> texts;
    for (auto* b : banners()) texts.push_back(b->Info->text());
    return texts;
  }
  std::vector<std::string> pages() {
    std::vector<std::string> shown;
    for (auto* b : banners()) shown.push_back(b->Level->selectedPage());
    return shown;
  }
  int dj() { return window()->dj->selectedIndex(); }

  void script(const std::string& levels, const std::string& counts, const std::string& progress) {
    server->reply("GET", kLevelsPath, 200, reply(200, levels));
    server->reply("GET", kCountsPath, 200, reply(200, counts));
    server->reply("GET", kProgressPath, 200, reply(200, progress));
  }
  /// Opens the window and runs until each of these log lines has been written once more, then a frame.
  void open(const std::vector<std::string>& done) {
    std::vector<std::size_t> before;
    for (const auto& d : done) before.push_back(log.count(d));
    modules().open<RankUI>();
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(eng().runUntil([&] {
      for (std::size_t i = 0; i < done.size(); ++i)
        if (log.count(done[i]) <= before[i]) return false;
      return true;
    })) << done.front();
    frames(1);
  }
  std::vector<std::string> queries(const std::string& path) {
    std::vector<std::string> found;
    for (const auto& r : server->requests())
      if (r.path == path) found.push_back(r.query);
    return found;
  }
};

TEST_F(RankTest, OpeningAsksTheOwnRegionFillsTheBannersOnceCountsComeAndTheToggleSwitchesToAllRegions) {
  openHub();
  std::vector<std::string> n = names();
  ASSERT_GE(n.size(), 4u);
  const std::string levels = levelsData({{n[0], 0}, {n[1], 20}, {n[2], 50}, {n[3], 100}});
  server->reply("GET", kLevelsPath, 200, reply(200, levels));
  server->reply("GET", kProgressPath, 200, reply(200, progressData({30, 25, 5})));
  // The counts come last, so the levels and the total are shown first.
  server->replySequence("GET", kCountsPath,
                        {Reply(200, reply(200, countsData({9, 8, 7, 6})), {}, std::chrono::milliseconds(400)),
                         Reply(200, reply(200, countsData({4, 3, 2, 1})))});
  open({"rankName:" + n[3] + ",star:100", "总分：60"});

  EXPECT_TRUE(window()->SCityOrAll->selected()) << "the own region, the toggle unchanged by the first ask";
  EXPECT_EQ(queries(kCountsPath), std::vector<std::string>{"grade=10&region_id=31"}) << "asked once, at opening";
  EXPECT_EQ(queries(kProgressPath), std::vector<std::string>{"grade=10"});
  EXPECT_EQ(window()->SelfName->text(), "小明");
  EXPECT_EQ(window()->School->text(), "实验小学");
  EXPECT_EQ(window()->Title->text(), "一年级(上)");
  EXPECT_EQ(infos(), std::vector<std::string>(4, "本级 : 0人")) << "levels without counts fill no banner";
  EXPECT_EQ(dj(), 0);

  ASSERT_TRUE(eng().runUntil([&] { return log.count("RankCount：[9,8,7,6]") == 1; }));
  frames(1);
  EXPECT_EQ(infos(), (std::vector<std::string>{"本级 : 9人", "本级 : 8人", "本级 : 7人", "本级 : 6人"}));
  EXPECT_EQ(pages(), (std::vector<std::string>{n[0], n[1], n[2], n[3]}));
  EXPECT_EQ(dj(), 3) << "60 stars reach the levels of 0, 20 and 50";
  // The banners are bound S0, S3, S1, S2: each is filled by its name, not by its place.
  EXPECT_LT(window()->getChildIndex(*window()->S3), window()->getChildIndex(*window()->S1));

  auto highlight = [&] {
    return std::pair<bool, bool>{window()->SCityOrAll->getChild("ownPill")->visible(),
                                 window()->SCityOrAll->getChild("allPill")->visible()};
  };
  EXPECT_EQ(highlight(), (std::pair<bool, bool>{true, false}));
  window()->SCityOrAll->dispatchClick();
  EXPECT_FALSE(window()->SCityOrAll->selected());
  EXPECT_EQ(highlight(), (std::pair<bool, bool>{false, true})) << "the highlight follows the choice";
  ASSERT_TRUE(eng().runUntil([&] { return log.count("RankCount：[4,3,2,1]") == 1; }));
  frames(1);
  EXPECT_EQ(queries(kCountsPath), (std::vector<std::string>{"grade=10&region_id=31", "grade=10&region_id=0"}));
  EXPECT_EQ(infos(), (std::vector<std::string>{"本级 : 4人", "本级 : 3人", "本级 : 2人", "本级 : 1人"}));
  EXPECT_EQ(pages(), (std::vector<std::string>{n[0], n[1], n[2], n[3]}));
  EXPECT_EQ(dj(), 3);
  EXPECT_EQ(RankCmd::inst().model()->TotalScore, 60);
  EXPECT_EQ(RankCmd::inst().model()->RankPolicy.size(), 4u);
  EXPECT_EQ(queries(kLevelsPath).size(), 1u) << "the toggle asks only for the counts";
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(alerts().empty());

  window()->Back->dispatchClick();
  EXPECT_EQ(modules().getModule<RankUI>(), nullptr) << "closed and destroyed";
  frames(1);
  script(levels, countsData({1, 1, 1, 1}), progressData({}));
  open({"总分：0"});
  eng().input().press(engine::Key::Escape);
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(1);
  EXPECT_EQ(modules().getModule<RankUI>(), nullptr) << "the back key closes it too";
  EXPECT_TRUE(modules().isOpen<MapUI>());
}

TEST_F(RankTest, TheMarkerStandsOnTheLastLevelInListOrderThatTheTotalReaches) {
  struct Case {
    const char* name;
    std::vector<int> stars;  // of the levels, in the server's order
    std::vector<int> cards;  // the child's stars per card
    int dj;
    std::vector<std::string> infos;
  };
  const std::vector<std::string> four{"本级 : 5人", "本级 : 6人", "本级 : 7人", "本级 : 8人"};
  const Case cases[] = {
      {"60 among 0, 20, 50, 100", {0, 20, 50, 100}, {60}, 3, four},
      {"a total equal to a level's stars reaches it", {0, 20, 50, 100}, {30, 20}, 3, four},
      {"every level", {0, 20, 50, 100}, {100, 7}, 4, four},
      {"no level: the marker keeps its index", {10, 20, 50, 100}, {9}, 0, four},
      {"the last in list order, not the highest", {0, 50, 20, 100}, {30}, 3, four},
      {"five levels show four; the fifth sets nothing", {0, 1, 2, 3, 4}, {50}, 4, four},
      {"fewer counts than levels fill fewer banners", {0, 20, 50, 100}, {60}, 2,
       {"本级 : 5人", "本级 : 6人", "本级 : 0人", "本级 : 0人"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    std::vector<std::string> n = names();
    ASSERT_GE(n.size(), 4u);
    n.push_back("第五级");
    std::vector<std::pair<std::string, int>> levels;
    for (std::size_t i = 0; i < c.stars.size(); ++i) levels.push_back({n[i], c.stars[i]});
    std::vector<int> counts = c.infos[2] == "本级 : 0人" ? std::vector<int>{5, 6} : std::vector<int>{5, 6, 7, 8, 9};
    script(levelsData(levels), countsData(counts), progressData(c.cards));
    int total = 0;
    for (int stars : c.cards) total += stars;
    std::string joined;
    for (int count : counts) joined += (joined.empty() ? "" : ",") + std::to_string(count);
    open({"rankName:" + n[c.stars.size() - 1] + ",star:" + std::to_string(c.stars.back()),
          "总分：" + std::to_string(total), "RankCount：[" + joined + "]"});
    EXPECT_EQ(dj(), c.dj);
    EXPECT_EQ(infos(), c.infos);
  }
}

TEST_F(RankTest, ALevelNameWithoutAPageLeavesTheBannersPage) {
  std::vector<std::string> n = names();
  script(levelsData({{n[0], 0}, {"没有这一级", 10}, {n[2], 50}}), countsData({3, 2, 1}), progressData({12}));
  modules().open<RankUI>();
  window()->S1->Level->setSelectedIndex(2);
  const std::size_t before = log.count("RankCount：[3,2,1]");
  ASSERT_TRUE(eng().runUntil([&] {
    return log.count("RankCount：[3,2,1]") > before && log.count("总分：12") && log.count("rankName:" + n[2] + ",star:50");
  }));
  frames(1);
  EXPECT_EQ(window()->S1->Level->selectedIndex(), 2) << "no page of that name: unchanged";
  EXPECT_EQ(window()->S1->Info->text(), "本级 : 2人");
  EXPECT_EQ(window()->S2->Level->selectedPage(), n[2]);
  EXPECT_EQ(dj(), 2) << "the nameless level still counts for the marker";
}

TEST_F(RankTest, ASecondOpeningShowsTheKeptModelUntilItsRepliesCome) {
  std::vector<std::string> n = names();
  script(levelsData({{n[0], 0}, {n[1], 20}, {n[2], 50}, {n[3], 100}}), countsData({9, 8, 7, 6}), progressData({60}));
  open({"总分：60", "RankCount：[9,8,7,6]", "rankName:" + n[3] + ",star:100"});
  window()->Back->dispatchClick();
  frames(1);

  const auto slow = std::chrono::milliseconds(400);
  server->reply("GET", kLevelsPath, 200, reply(200, levelsData({{n[0], 0}, {n[1], 1}, {n[2], 2}, {n[3], 3}})), {},
                slow);
  server->reply("GET", kCountsPath, 200, reply(200, countsData({4, 3, 2, 1})), {}, slow);
  server->reply("GET", kProgressPath, 200, reply(200, progressData({1})), {}, slow);
  modules().open<RankUI>();
  frames(2);
  EXPECT_EQ(infos(), (std::vector<std::string>{"本级 : 9人", "本级 : 8人", "本级 : 7人", "本级 : 6人"}));
  EXPECT_EQ(dj(), 3);
  ASSERT_TRUE(eng().runUntil([&] { return log.count("总分：1") && log.count("RankCount：[4,3,2,1]") &&
                                          log.count("rankName:" + n[3] + ",star:3"); }));
  frames(1);
  EXPECT_EQ(infos(), (std::vector<std::string>{"本级 : 4人", "本级 : 3人", "本级 : 2人", "本级 : 1人"}));
  EXPECT_EQ(dj(), 2);
}

TEST_F(RankTest, EachFailedReplyShowsItsTextLogsAndKeepsWhatWasShown) {
  struct Case {
    const char* name;
    const char* path;
    Reply failure;
    const char* logged;
    std::vector<std::string> toasts;
    std::vector<std::string> alerts;
  };
  const std::string net = "无法访问网络,请检查网络连接";
  const Case cases[] = {
      {"levels: a code other than 200", kLevelsPath, Reply(200, reply(500, "null")),
       "[ConnectSuccessed] GetRankSetting code 500 msg m", {}, {"获取排行榜数据失败 500"}},
      {"levels: refused", kLevelsPath, Reply(503), "[ConnectFailed] GetRankSetting code 503 msg Service Unavailable",
       {"获取排行榜数据失败 503"}, {}},
      {"levels: lost", kLevelsPath, Reply::dropped(), "[ConnectFailed] GetRankSetting code 0 msg response is null",
       {net}, {}},
      {"counts: a code other than 200", kCountsPath, Reply(200, reply(500, "null")),
       "[ConnectSuccessed] GetRank code 500 msg m", {}, {"获取排行榜数据失败 500"}},
      {"counts: refused", kCountsPath, Reply(503), "[ConnectFailed] GetRank code 503 msg Service Unavailable",
       {"获取排行榜数据失败 503"}, {}},
      {"counts: lost", kCountsPath, Reply::dropped(), "[ConnectFailed] GetRank code 0 msg response is null", {net}, {}},
      {"progress: a code other than 200", kProgressPath, Reply(200, reply(500, "null")),
       "[ConnectSuccessed] GetCourseProgress code 500 msg m", {}, {"获取课程进度失败 500"}},
      {"progress: refused", kProgressPath, Reply(503),
       "[ConnectFailed] GetCourseProgress code 503 msg Service Unavailable", {"获取课程进度失败 503"}, {}},
      {"progress: lost", kProgressPath, Reply::dropped(),
       "[ConnectFailed] GetCourseProgress code 0 msg response is null", {net}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    openHub();
    std::vector<std::string> n = names();
    const std::string levels = levelsData({{n[0], 0}, {n[1], 20}, {n[2], 50}, {n[3], 100}});
    script(levels, countsData({9, 8, 7, 6}), progressData({60}));
    open({"总分：60", "RankCount：[9,8,7,6]", "rankName:" + n[3] + ",star:100"});
    window()->Back->dispatchClick();
    frames(1);

    // The second opening: the other two answer with new values, this one fails.
    script(levelsData({{n[3], 0}, {n[2], 1}, {n[1], 2}, {n[0], 3}}), countsData({4, 3, 2, 1}), progressData({1}));
    server->replySequence("GET", c.path, {c.failure});
    std::vector<std::string> done{c.logged};
    if (c.path != kLevelsPath) done.push_back("rankName:" + n[0] + ",star:3");
    if (c.path != kCountsPath) done.push_back("RankCount：[4,3,2,1]");
    if (c.path != kProgressPath) done.push_back("总分：1");
    open(done);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(alerts(), c.alerts);
    const RankModel& m = *RankCmd::inst().model();
    if (c.path == kLevelsPath) {
      EXPECT_EQ(m.RankPolicy.front().rank_name, n[0]) << "the kept levels";
      EXPECT_EQ(pages(), (std::vector<std::string>{n[0], n[1], n[2], n[3]}));
    }
    if (c.path == kCountsPath) {
      EXPECT_EQ(infos(), (std::vector<std::string>{"本级 : 9人", "本级 : 8人", "本级 : 7人", "本级 : 6人"}))
          << "the banners keep the kept counts";
    }
    if (c.path == kProgressPath) {
      EXPECT_EQ(m.TotalScore, 60) << "the kept total";
    }
  }
}

}  // namespace
