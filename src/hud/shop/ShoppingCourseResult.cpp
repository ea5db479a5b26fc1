// The host's payment result. The host's success carries no order, amount
// or signature, so it is not taken as proof: the shop reads the account's
// orders on real time until the order it handed over shows as paid, and
// only then shows "支付成功", refreshes the user record and opens the
// grade's first card. The timers belong to the window: a closed window
// stops them.

#include <memory>

#include "framework/ui/LoadingManager.h"
#include "hud/popups/AlertView.h"
#include "hud/shop/ShoppingCourseSettings.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "hud/shop/ShoppingCourseView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/NetDefine.h"
#include "server/api/TokenMgr.h"

using namespace Vesk::API;

void ShoppingCourseView::SetPage(const std::string& name) {
  if (Confirming()) {
    core::Log::info(core::format("[ShoppingCourse] payment result {0} ignored: the last one is being confirmed", name));
    return;
  }
  if (name != "支付成功") {
    SelectPage(name);
    return;
  }
  if (m_paidOrderId == -1) {
    // Nothing was handed to the host by this shop: there is nothing to confirm.
    core::Log::error("[ShoppingCourse] payment success without an order handed over");
    SelectPage("支付失败");
    return;
  }
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  m_stage = AfterPay::Reading;
  m_reads = 0;
  ReadPaidOrder();
}

void ShoppingCourseView::ReadPaidOrder() {
  ++m_reads;
  auto request = std::make_shared<GetCourseOrderRequest>();
  request->OnConnectSuccessed.add(
      core::Handler<const GetCourseOrderResponse&>::bind(this, &ShoppingCourseView::OnPaidOrders));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &ShoppingCourseView::OnPaidOrdersFailed));
  request->Connect();
}

void ShoppingCourseView::OnPaidOrders(const GetCourseOrderResponse& reply) {
  if (m_stage != AfterPay::Reading) return;
  if (!reply.isSuccessed()) {
    core::Log::error(core::format("[ConnectSuccessed] GetCourseOrder Unknown Error, code {0} msg {1}", reply.code, reply.msg));
    Unconfirmed();
    return;
  }
  const int paid = ShoppingCourseSettings::PaidStatus();
  for (const CourseOrderVo& order : reply.data)
    if (order.id == m_paidOrderId && order.pay_status == paid) {
      Confirmed();
      return;
    }
  if (m_reads >= ShoppingCourseSettings::ConfirmReads()) {
    Unconfirmed();
    return;
  }
  core::WeakRef<ShoppingCourseView> self(this);
  m_timer = Timer::Register(
      ShoppingCourseSettings::ConfirmInterval(),
      [self] {
        if (ShoppingCourseView* v = self.get(); v && v->m_stage == AfterPay::Reading) v->ReadPaidOrder();
      },
      m_view, false, nullptr, true);
}

void ShoppingCourseView::OnPaidOrdersFailed(int code, const std::string& msg) {
  if (m_stage != AfterPay::Reading) return;
  core::Log::error(core::format("[ConnectFailed] GetCourseOrder code {0} msg {1}", code, msg));
  Unconfirmed();
}

void ShoppingCourseView::Unconfirmed() {
  // Not "支付失败": that page offers to pay the same order again, which may be paid already.
  core::Log::error(core::format("[ShoppingCourse] order {0} not confirmed as paid after {1} reads", m_paidOrderId, m_reads));
  m_paidOrderId = -1;
  StopAfterPay();
  AlertView::Show("支付结果确认中，请稍后在已购课程中查看");
  SelectPage("默认");
  OrderId = -1;
}

void ShoppingCourseView::Confirmed() {
  m_paidOrderId = -1;
  SelectPage("支付成功");
  m_stage = AfterPay::UserRecord;
  core::WeakRef<ShoppingCourseView> self(this);
  m_timer = Timer::Register(
      ShoppingCourseSettings::UserRecordBound(),
      [self] {
        if (ShoppingCourseView* v = self.get(); v && v->m_stage == AfterPay::UserRecord) v->OnUserRecordLate();
      },
      m_view, false, nullptr, true);
  TokenMgr::Instance().GetUserInfo([self] {
    if (ShoppingCourseView* v = self.get(); v && v->m_stage == AfterPay::UserRecord) v->OnUserRecord();
  });
}

void ShoppingCourseView::OnUserRecordLate() {
  core::Log::error(core::format("[ShoppingCourse] the user record did not come within {0} s; grade {1} not unlocked",
                                ShoppingCourseSettings::UserRecordBound(), m_paidGrade));
  StopAfterPay();
}

void ShoppingCourseView::OnUserRecord() {
  Timer::Cancel(m_timer);
  m_stage = AfterPay::FirstCard;
  auto request = std::make_shared<UpdateCourseProgressRequest>(m_paidGrade, 1);
  request->OnConnectSuccessed.add(core::Handler<const UpdateCourseScoreResponse&>::bind(this, &ShoppingCourseView::OnFirstCard));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &ShoppingCourseView::OnFirstCardFailed));
  request->Connect();
}

void ShoppingCourseView::OnFirstCard(const UpdateCourseScoreResponse& reply) {
  if (m_stage != AfterPay::FirstCard) return;
  StopAfterPay();
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取课程列表失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code {0}", reply.code));
    return;
  }
  core::Log::info(core::format("Unlock grade: {0},card: {1}", m_paidGrade, 1));
}

void ShoppingCourseView::OnFirstCardFailed(int code, const std::string& msg) {
  if (m_stage != AfterPay::FirstCard) return;
  StopAfterPay();
  AlertView::Show(NetDefine::FailureText(code, "获取课程列表失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] UpdateCourseProgress code {0} msg {1}", code, msg));
}

void ShoppingCourseView::StopAfterPay() {
  Timer::Cancel(m_timer);
  m_timer.reset();
  if (m_stage != AfterPay::None) LoadingManager::Instance().hide();
  m_stage = AfterPay::None;
}
