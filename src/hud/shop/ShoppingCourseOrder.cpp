// The order and the payment step. A new order is read back before it is
// paid: the server's price must be the amount the buyer was shown. The
// payment texts go to the host unlogged: they authorise a charge.

#include <memory>

#include "hud/popups/AlertView.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "hud/shop/ShoppingCourseView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/NetDefine.h"
#include "server/native/UnityToNative.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"

using namespace Vesk::API;

void ShoppingCourseView::OnPayClick(gui::EventContext&) {
  ShoppingCourseModel* m = model();
  if (!m->CurrentSKU) return;
  core::Log::info(core::format("onPayBtnClick:{0} {1} {2}", OrderId, m->CurrentSKU->grade, m->unit));
  if (OrderId == -1) {
    PlaceOrder();
  } else {
    StartPayment(OrderId);
  }
}

void ShoppingCourseView::PlaceOrder() {
  if (!CurSku) return;
  // The product shown is the product ordered: a unit goes with its own grade, unit and name, so it prices as the unit.
  auto request = std::make_shared<UpdateCourseOrderRequest>(CurSku->grade, CurSku->unit, CurSku->remark);
  request->OnConnectSuccessed.add(core::Handler<const UpdateCourseOrderResponse&>::bind(this, &ShoppingCourseView::OnOrder));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &ShoppingCourseView::OnOrderFailed));
  request->Connect();
}

void ShoppingCourseView::OnOrder(const UpdateCourseOrderResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("提交订单失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] UpdateCourseOrder Unknown Error, code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  CheckOrder(reply.data.order_id, model()->Cash);
}

void ShoppingCourseView::OnOrderFailed(int code, const std::string& msg) {
  AlertView::Show(NetDefine::FailureText(code, "提交订单失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] UpdateCourseOrder Unknown Error, code {0} msg {1}", code, msg));
}

void ShoppingCourseView::CheckOrder(int orderId, int cash) {
  core::WeakRef<ShoppingCourseView> self(this);
  auto request = std::make_shared<GetCourseOrderRequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetCourseOrderResponse&>(
      [self, orderId, cash](const GetCourseOrderResponse& reply) {
        ShoppingCourseView* v = self.get();
        if (!v) return;
        if (!reply.isSuccessed()) {
          AlertView::Show(core::format("提交订单失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectSuccessed] GetCourseOrder Unknown Error, code {0} msg {1}", reply.code, reply.msg));
          return;
        }
        const CourseOrderVo* placed = nullptr;
        for (const CourseOrderVo& order : reply.data)
          if (order.id == orderId) placed = &order;
        if (!placed || placed->deal_price != cash) {
          AlertView::Show("订单金额与所选课程不符");
          core::Log::error(core::format("[ShoppingCourse] order {0} priced {1}, shown {2}", orderId,
                                        placed ? placed->deal_price : -1, cash));
          v->OrderId = -1;
          return;
        }
        v->OrderId = orderId;
        v->StartPayment(orderId);
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    if (!self.get()) return;
    AlertView::Show(NetDefine::FailureText(code, "提交订单失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] GetCourseOrder code {0} msg {1}", code, msg));
  }));
  request->Connect();
}

void ShoppingCourseView::StartPayment(int orderId) {
  ViewCom::UI_ShoppingCourse* ui = Ui();
  const std::string mode = ui && ui->PayMode ? ui->PayMode->selectedPage() : std::string();
  if (mode == "微信") {
    PayWithWX(orderId);
  } else if (mode == "支付宝") {
    PayWithAli(orderId);
  }
}

void ShoppingCourseView::PayWithWX(int orderId) {
  core::WeakRef<ShoppingCourseView> self(this);
  auto request = std::make_shared<UpdatePayWithWXRequest>(orderId);
  request->OnConnectSuccessed.add(core::Handler<const UpdatePayWithWXResponse&>(
      [self, orderId](const UpdatePayWithWXResponse& reply) {
        ShoppingCourseView* v = self.get();
        if (!v) return;
        if (!reply.isSuccessed()) {
          AlertView::Show(core::format("提交微信支付失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectFailed] UpdatePayWithWX Unknown Error, code {0} msg {1}", reply.code, reply.msg));
          return;
        }
        core::Log::info(core::format("[ShoppingCourse] WeChat payment texts of order {0} received", orderId));
        v->m_paidOrderId = orderId;
        v->m_paidGrade = v->CurSku ? v->CurSku->grade : 0;
        const UpdatePayWithWXResponseData& d = reply.data;
        UnityToNative::wxPay(d.paySign, d.timestamp, d.noncestr, d.partnerid, d.prepayid, d.package, d.appid);
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    if (!self.get()) return;
    AlertView::Show(NetDefine::FailureText(code, "提交微信支付失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdatePayWithWX Unknown Error, code {0} msg {1}", code, msg));
  }));
  request->Connect();
}

void ShoppingCourseView::PayWithAli(int orderId) {
  core::WeakRef<ShoppingCourseView> self(this);
  auto request = std::make_shared<UpdatePayWithAliRequest>(orderId);
  request->OnConnectSuccessed.add(core::Handler<const UpdatePayWithAliResponse&>(
      [self, orderId](const UpdatePayWithAliResponse& reply) {
        ShoppingCourseView* v = self.get();
        if (!v) return;
        if (!reply.isSuccessed()) {
          AlertView::Show(core::format("提交支付宝支付失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectFailed] UpdatePayWithAli Unknown Error, code {0} msg {1}", reply.code, reply.msg));
          return;
        }
        core::Log::info(core::format("[ShoppingCourse] Alipay order string of order {0} received", orderId));
        v->m_paidOrderId = orderId;
        v->m_paidGrade = v->CurSku ? v->CurSku->grade : 0;
        UnityToNative::aliPay(reply.data.orderString);
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    if (!self.get()) return;
    AlertView::Show(NetDefine::FailureText(code, "提交支付宝支付失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdatePayWithAli Unknown Error, code {0} msg {1}", code, msg));
  }));
  request->Connect();
}
