/*
 * Loads messages into the shared model and gives out the unread ones. UpdateMessage sends the
 * request and returns; OnMessage or OnMessageFailed handles the outcome later. Only a successful,
 * non-empty page changes the model, after which the message window and the map are redrawn.
 */
#include "hud/message/MessageCmd.h"

#include <memory>

#include "framework/ui/TovikString.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "server/api/NetDefine.h"
#include "world/map/MapCmd.h"

using Vesk::API::GetMessageRequest;
using Vesk::API::GetMessageResponse;
using Vesk::API::MessageVo;

MessageCmd& MessageCmd::inst() {
  static std::unique_ptr<MessageCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<MessageCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void MessageCmd::UpdateMessage() {
  // Only page 1 is ever shown.
  auto request = std::make_shared<GetMessageRequest>(Page_size, 1);
  // The handlers are in place before Connect(), so the outcome finds them.
  request->OnConnectSuccessed.add(core::Handler<const GetMessageResponse&>::bind(this, &MessageCmd::OnMessage));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &MessageCmd::OnMessageFailed));
  request->Connect();
}

void MessageCmd::OnMessage(const GetMessageResponse& reply) {
  // The connection can succeed while the server reports an error in the code; the held messages
  // then stay.
  if (!reply.isSuccessed()) {
    TovikString::showAsToast(core::format("获取消息失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetMessage Unknown Error, Code {0}", reply.code));
    return;
  }
  const std::vector<MessageVo>& received = reply.data.data_list;
  if (received.empty()) {
    core::Log::info(core::format("None Message Get With page_size:{0} And page:{1}", Page_size, CurrentPage));
    return;
  }
  // The model is replaced before the two redraws, so that they read the new messages.
  model()->Messages = received;
  refresh();
  MapCmd::inst().refresh();
  // The first message's text is the child's own mail: for debugging only.
  const MessageVo& first = received.front();
  core::Log::debug(core::format("message count: {0}. Message[0] Data is  title: {1},content: {2},is_read: {3}",
                                received.size(), first.title, first.content, first.is_read));
}

void MessageCmd::OnMessageFailed(int code, const std::string& msg) {
  TovikString::showAsToast(NetDefine::FailureText(code, "获取消息失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetMessage code {0} msg {1}", code, msg));
}

// Returns copies in the held order, so changing them does not mark anything in the model; before
// the first page arrives the result is empty.
std::vector<MessageVo> MessageCmd::GetNewMsg() {
  std::vector<MessageVo> unread;
  for (const MessageVo& message : model()->Messages)
    if (!message.is_read) unread.push_back(message);
  return unread;
}
