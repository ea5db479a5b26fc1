/*
 * Joins the shared phone form to the request that changes the number: the form calls Bind or
 * Leave, and Bind sends the form's number and code. The result comes back through handlers, and
 * the one that needs the view holds it weakly, so the screen may close meanwhile. A refusal can
 * arrive through either handler, so both raise an alert.
 */
#include "server/account/BindPhoneView.h"

#include <memory>
#include <string>

#include "framework/module/ModulesManager.h"
#include "hud/mine/MineCmd.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/account/BindPhoneUI.h"
#include "server/api/NetDefine.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdatePhoneNumberRequest.h"

using Vesk::API::UpdatePhoneNumberRequest;
using Vesk::API::UpdatePhoneNumberResponse;

BindPhoneView::BindPhoneView(BindPhoneUI* view)
    : m_view(view),
      Form(view, view->UI_BindPhone, core::Handler<>::bind(this, &BindPhoneView::Bind),
           core::Handler<>::bind(this, &BindPhoneView::Leave)) {}

void BindPhoneView::destroy() { Form.destroy(); }

void BindPhoneView::Leave() { ModulesManager::instence().close<BindPhoneUI>(true); }

void BindPhoneView::Bind() {
  // Without the content component there are no inputs to read, so nothing is sent.
  if (!m_view->UI_BindPhone) return;
  const std::string number = Form.number();
  auto request = std::make_shared<UpdatePhoneNumberRequest>(number, Form.code());
  core::WeakRef<BindPhoneView> self(this);
  // The number is kept by the reply's handler: the user record takes the
  // number that was sent, whatever the screen shows by then.
  request->OnConnectSuccessed.add(
      core::Handler<const UpdatePhoneNumberResponse&>([self, number](const UpdatePhoneNumberResponse& reply) {
        // Reaching this handler means only that a reply arrived; the reply itself says whether the
        // number was taken.
        if (!reply.isSuccessed()) {
          // The log line is for us; the child reads the failure in words.
          AlertView::Show(core::format("绑定手机号失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectSuccessed] UpdatePhoneNumber Unknown Error, Code {0}", reply.code));
          return;
        }
        // With no user record loaded there is nothing to update, and the rest still runs.
        if (auto& user = UserInfo::myUserData()) user->phone = number;
        core::Log::info(core::format("[ConnectSuccessed] UpdatePhoneNumber {0}", reply.msg));
        // Only leaving needs the view; the record update above and the refresh below happen even
        // if the screen has gone.
        if (BindPhoneView* view = self.get()) view->Leave();
        MineCmd::inst().execute();
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    AlertView::Show(NetDefine::FailureText(code, "绑定手机号失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdatePhoneNumber, code {0} msg {1}", code, msg));
  }));
  request->Connect();
}
