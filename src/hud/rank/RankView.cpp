/*
 * Fills the ranking window from three independent server replies. The constructor sends the
 * requests; each successful reply overwrites one field of the shared model and calls refresh(),
 * and update() draws from the model alone, so the replies may come in any order. A tap on the
 * toggle repeats only the counts request. A failed reply shows a message, is logged and returns
 * before the model is touched.
 */
#include "hud/rank/RankView.h"

#include <memory>

#include "content/ConstInfo.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/TovikString.h"
#include "hud/popups/AlertView.h"
#include "hud/rank/RankUI.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/NetDefine.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_RankBanner.h"
#include "world/map/MapCmd.h"

using Vesk::API::GetCourseProgressRequest;
using Vesk::API::GetCourseProgressResponse;
using Vesk::API::GetRankRequest;
using Vesk::API::GetRankResponse;
using Vesk::API::GetRankSettingRequest;
using Vesk::API::GetRankSettingResponse;

namespace {

// Lets update() write to texts the component may lack: a null field is skipped.
void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

}  // namespace

RankView::RankView(RankUI* view) : m_view(view) {
  ViewCom::UI_Ranking* ui = view->UI_Ranking;
  // The toggle has to be selected before AskCounts() reads it below, or the first request would
  // ask for region 0.
  if (ui && ui->SCityOrAll) ui->SCityOrAll->setSelected(true);
  if (ui && ui->Back) ui->Back->onClick().add(gui::EventHandler::bind(this, &RankView::OnBackClick));
  if (ui && ui->SCityOrAll) ui->SCityOrAll->onClick().add(gui::EventHandler::bind(this, &RankView::OnToggleClick));
  // As if the toggle had been clicked, without changing it: the own region's counts at once.
  AskCounts();

  // The handlers are attached before Connect(), so no reply can arrive while nobody listens for
  // it.
  auto levels = std::make_shared<GetRankSettingRequest>();
  levels->OnConnectSuccessed.add(core::Handler<const GetRankSettingResponse&>::bind(this, &RankView::OnRankSetting));
  levels->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &RankView::OnRankSettingFailed));
  levels->Connect();

  auto progress = std::make_shared<GetCourseProgressRequest>(MapCmd::inst().GetGradeID());
  progress->OnConnectSuccessed.add(
      core::Handler<const GetCourseProgressResponse&>::bind(this, &RankView::OnCourseProgress));
  progress->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &RankView::OnCourseProgressFailed));
  progress->Connect();

  // The back key leaves the same way as the Back button; destroy() has to take this registration
  // out again.
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &RankView::Close));
  // The model outlives the window: show what the last opening received until the replies come.
  refresh();
}

void RankView::Close() { ModulesManager::instence().close<RankUI>(true); }

void RankView::AskCounts() {
  ShowRegionChoice();
  ViewCom::UI_Ranking* ui = m_view->UI_Ranking;
  const bool ownRegion = ui && ui->SCityOrAll && ui->SCityOrAll->selected();
  const auto& user = UserInfo::myUserData();
  // Region 0 is every region; a child without a record has no region of its own.
  const int region = ownRegion && user ? user->region_id : 0;
  // A child of region 7 asks for 7 while the toggle is selected and for 0 while it is not, in the
  // map's current grade both times.
  auto request = std::make_shared<GetRankRequest>(region, MapCmd::inst().GetGradeID());
  request->OnConnectSuccessed.add(core::Handler<const GetRankResponse&>::bind(this, &RankView::OnRank));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &RankView::OnRankFailed));
  request->Connect();
}

// Runs at each request and again in update(), so a redraw sets both pills from the toggle's state;
// exactly one of them is meant to be visible.
void RankView::ShowRegionChoice() {
  ViewCom::UI_Ranking* ui = m_view->UI_Ranking;
  if (!ui || !ui->SCityOrAll) return;
  // A button's state has no look of its own: the toggle's highlight follows it.
  const bool ownRegion = ui->SCityOrAll->selected();
  if (gui::UIObject* own = ui->SCityOrAll->getChild("ownPill")) own->setVisible(ownRegion);
  if (gui::UIObject* all = ui->SCityOrAll->getChild("allPill")) all->setVisible(!ownRegion);
}

void RankView::OnRankSetting(const GetRankSettingResponse& reply) {
  // A connection that succeeded can still carry a reply with a failure code, so the reply is
  // tested too before its data is used.
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取排行榜数据失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetRankSetting code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  // The whole list is replaced, so levels of an earlier reply do not linger behind a shorter new
  // one.
  model()->RankPolicy = reply.data;
  refresh();
  for (const auto& level : reply.data)
    core::Log::info(core::format("rankName:{0},star:{1}", level.rank_name, level.star));
}

// A failed connection ends in a toast, while a reply with a failure code raises the alert in
// OnRankSetting().
void RankView::OnRankSettingFailed(int code, const std::string& msg) {
  TovikString::showAsToast(NetDefine::FailureText(code, "获取排行榜数据失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetRankSetting code {0} msg {1}", code, msg));
}

void RankView::OnRank(const GetRankResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取排行榜数据失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetRank code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  model()->RankTotalST = reply.data;
  refresh();
  std::string counts;
  // The comma goes in front of each count but the first: 12, 5 and 0 are logged as 12,5,0.
  for (int count : reply.data) counts += (counts.empty() ? "" : ",") + std::to_string(count);
  core::Log::info(core::format("RankCount：[{0}]", counts));
}

void RankView::OnRankFailed(int code, const std::string& msg) {
  TovikString::showAsToast(NetDefine::FailureText(code, "获取排行榜数据失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetRank code {0} msg {1}", code, msg));
}

void RankView::OnCourseProgress(const GetCourseProgressResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取课程进度失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetCourseProgress code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  // The sum starts from 0 for each reply, so a repeated reply does not add to the old total:
  // records with 3, 0 and 5 stars give 8, and an empty list gives 0.
  int total = 0;
  for (const auto& record : reply.data) total += record.total_star;
  model()->TotalScore = total;
  refresh();
  core::Log::info(core::format("总分：{0}", total));
}

void RankView::OnCourseProgressFailed(int code, const std::string& msg) {
  TovikString::showAsToast(NetDefine::FailureText(code, "获取课程进度失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetCourseProgress code {0} msg {1}", code, msg));
}

void RankView::update() {
  ViewCom::UI_Ranking* ui = m_view->UI_Ranking;
  if (!ui) return;
  // Without a user record the name and the school keep the texts they had.
  if (const auto& user = UserInfo::myUserData()) {
    setText(ui->SelfName, user->username);
    setText(ui->School, user->school);
  }
  setText(ui->Title, ConstInfo::GetGrade(MapCmd::inst().GetGradeID()));
  ShowRegionChoice();

  // Levels and counts come in separate replies, so either list may still be empty or shorter. The
  // loop ends with the shorter one: four levels without counts draw no banner and leave "dj"
  // alone.
  const RankModel& m = *model();
  // Banners are found by name, not by binding order; a level without a banner or a count is not shown.
  for (std::size_t i = 0; i < m.RankPolicy.size() && i < m.RankTotalST.size(); ++i) {
    auto* banner = dynamic_cast<ViewCom::UI_RankBanner*>(ui->getChild(core::format("S{0}", i)));
    // The first missing banner ends the loop, so the levels after it are not compared with the
    // child's stars either.
    if (!banner) break;
    const auto& level = m.RankPolicy[i];
    setText(dynamic_cast<gui::UIText*>(banner->getChild("Info")), core::format("本级 : {0}人", m.RankTotalST[i]));
    // A level name the banner has no page for keeps the banner's page.
    gui::Controller* pages = banner->getController("Level");
    if (pages && pages->pageIndexByName(level.rank_name) >= 0) pages->setSelectedPage(level.rank_name);
    // There is no break here, so a later level that is reached overwrites an earlier one. With
    // levels at 0, 10 and 30 stars and a total of 12, the index becomes 1, then 2, and stays
    // there. When no level is reached the index is not touched.
    if (ui->dj && m.TotalScore >= level.star) ui->dj->setSelectedIndex(static_cast<int>(i) + 1);
  }
}

void RankView::destroy() {
  // Binds the same object and method as the constructor did, so that it names this view's own
  // registration.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &RankView::Close));
}
