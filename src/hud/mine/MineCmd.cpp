/*
 * Fetches the account's course orders into the model of the user page's group. A successful reply
 * replaces the whole list and refreshes the group, while a refusal or a failed connection shows a
 * message, writes a log entry and leaves the held list as it was.
 */
#include "hud/mine/MineCmd.h"

#include <memory>

#include "framework/ui/TovikString.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "server/api/NetDefine.h"

using Vesk::API::GetCourseOrderRequest;
using Vesk::API::GetCourseOrderResponse;

MineCmd& MineCmd::inst() {
  static std::unique_ptr<MineCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<MineCmd>();
    // The reset callback empties the pointer, so the next inst() builds a new command. Callers
    // should therefore fetch the reference afresh instead of keeping it across a reset.
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void MineCmd::GetCourseData2Service() {
  auto request = std::make_shared<GetCourseOrderRequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetCourseOrderResponse&>::bind(this, &MineCmd::OnCourseOrders));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &MineCmd::OnCourseOrdersFailed));
  request->Connect();
}

void MineCmd::OnCourseOrders(const GetCourseOrderResponse& reply) {
  // A reply that arrived can still carry a refusal code; returning before the assignment keeps the
  // earlier orders.
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取订单失败 {0}", reply.code));
    core::Log::error(
        core::format("[ConnectSuccessed] GetCourseOrder Unknown Error, code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  // Every order is listed, paid or not: the list is the account's order history.
  model()->courseOrderVos = reply.data;
  // Comes after the assignment, so the redraw reads the new orders.
  refresh();
  core::Log::info(core::format("data count: {0}", reply.data.size()));
}

void MineCmd::OnCourseOrdersFailed(int code, const std::string& msg) {
  TovikString::showAsToast(NetDefine::FailureText(code, "获取订单失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetCourseOrder code {0} msg {1}", code, msg));
}
