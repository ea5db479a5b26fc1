/*
 * Loads the collected gifts into the group's model and sums them. GetMyGifts() sends the request
 * and returns at once; the answer comes later in OnMyGifts() or OnMyGiftsFailed(), so callers must
 * not expect the model to be filled on return.
 */
#include "hud/gift/Gift_PCmd.h"

#include <memory>

#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "server/api/NetDefine.h"

using Vesk::API::GetMyGiftsRequest;
using Vesk::API::GetMyGiftsResponse;
using Vesk::API::MyGiftVo;

Gift_PCmd& Gift_PCmd::inst() {
  static std::unique_ptr<Gift_PCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<Gift_PCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void Gift_PCmd::GetMyGifts() {
  auto request = std::make_shared<GetMyGiftsRequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetMyGiftsResponse&>::bind(this, &Gift_PCmd::OnMyGifts));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &Gift_PCmd::OnMyGiftsFailed));
  request->Connect();
}

void Gift_PCmd::OnMyGifts(const GetMyGiftsResponse& reply) {
  // A reply with a failure code returns before the model is touched, so the gifts already held
  // stay.
  if (!reply.isSuccessed()) {
    core::Log::error(core::format("[ConnectSuccessed] GetMyGifts Unknown Error, Code {0}", reply.code));
    return;
  }
  core::Log::info(core::format("[ConnectSuccessed] GetMyGifts Count: {0}", reply.data.data_list.size()));
  // The model is replaced, not appended to, and before the refresh, so the redraw finds the new
  // gifts.
  model()->myGiftVos = reply.data.data_list;
  refresh();
}

void Gift_PCmd::OnMyGiftsFailed(int code, const std::string& msg) {
  AlertView::Show(NetDefine::FailureText(code, "获取我的礼品信息失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetMyGifts, code {0} msg {1}", code, msg));
}

// Counts pieces, not lines: two lines with counts 2 and 3 give 5, and an empty model gives 0.
int Gift_PCmd::Total() {
  int total = 0;
  for (const MyGiftVo& gift : model()->myGiftVos) total += gift.gift_count;
  return total;
}
