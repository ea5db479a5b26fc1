// The ranking window against the development backend in this process: a
// child of region 110100 in grade 10 sees the backend's four levels with
// its region's counts and, with no stars yet, the lowest level (0 stars)
// marked; the toggle switches to the counts of all regions.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/rank/RankUI.h"
#include "platform/gui/UIPackage.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserInfoRequest.h"
#include "ui/ViewCom/UI_RankBanner.h"
#include "ui/ViewCom/UI_Ranking.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace devtest;

// Compares what the ranking window shows with the counts the backend sends, first for the child's
// region and then for all regions. The profile is written and read back into the shared user
// record before the window opens, so region, name and school are known. Each check waits for the
// window's log line with the raw counts, then reads the banners a frame later.
class DevServerRankTest : public DevServerTest {};

TEST_F(DevServerRankTest, TheOwnRegionsLadderThenAllRegions) {
  startServer();
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  login();
  auto updated = send<Vesk::API::UpdateUserInfoRequest>(0, std::optional<std::string>(),
                                                        std::optional<std::string>("小红"), 110100,
                                                        std::optional<std::string>("第二小学"), 0);
  ASSERT_EQ(updated.reply.code, 200);
  auto record = send<Vesk::API::GetUserInfoRequest>();
  ASSERT_EQ(record.reply.code, 200);
  UserInfo::myUserData() = record.reply.data;
  ASSERT_EQ(UserInfo::myUserData()->region_id, 110100);

  ModulesManager::instence().open<RankUI>();
  RankUI* window = ModulesManager::instence().getModule<RankUI>();
  ASSERT_NE(window, nullptr);
  ViewCom::UI_Ranking* ui = window->UI_Ranking;
  ASSERT_NE(ui, nullptr);
  // Waits for the counts, the star total and the last level's entry together, so the checks do not
  // run on a half-filled window.
  ASSERT_TRUE(eng().runUntil([&] {
    return log.count("RankCount：[42,31,18,6]") && log.count("总分：0") && log.count("rankName:钻石,star:100");
  }));
  frames(1);
  ViewCom::UI_RankBanner* banners[] = {ui->S0, ui->S1, ui->S2, ui->S3};
  // Joins a banner's level page and its text, so S0 with the first count, 42, reads "青铜 本级 : 42人".
  // A count on the wrong banner or a wrong page both fail the comparison.
  auto shown = [&] {
    std::vector<std::string> s;
    for (auto* b : banners) s.push_back(b->Level->selectedPage() + " " + b->Info->text());
    return s;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"青铜 本级 : 42人", "白银 本级 : 31人", "黄金 本级 : 18人",
                                               "钻石 本级 : 6人"}))
      << "every level of the backend has its page";
  // The marker's index is 1, not 0, for a child with 0 stars.
  EXPECT_EQ(ui->dj->selectedIndex(), 1) << "no stars reach the level of 0";
  EXPECT_EQ(ui->SelfName->text(), "小红");
  EXPECT_EQ(ui->School->text(), "第二小学");

  ui->SCityOrAll->dispatchClick();
  // These numbers differ from the region's, so the earlier log line cannot satisfy this wait.
  ASSERT_TRUE(eng().runUntil([&] { return log.count("RankCount：[120,95,60,30]") > 0; }));
  frames(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"青铜 本级 : 120人", "白银 本级 : 95人", "黄金 本级 : 60人",
                                               "钻石 本级 : 30人"}));
  ModulesManager::instence().close<RankUI>(true);
  frames(1);
}

}  // namespace
