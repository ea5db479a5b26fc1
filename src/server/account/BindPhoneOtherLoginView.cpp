#include "server/account/BindPhoneOtherLoginView.h"

#include <memory>

#include "framework/module/ModulesManager.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/account/BindPhoneOtherLoginUI.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/api/NetDefine.h"
#include "server/api/TokenMgr.h"
#include "server/native/UnityToNative.h"
#include "world/map/MapUI.h"

using Vesk::API::BindPhoneRequest;
using Vesk::API::BindPhoneResponse;

namespace {

void showFailure(const char* action, int code) {
  AlertView::Show(code == 0 ? std::string(NetDefine::NET_ERROR_MSG) : core::format(action, code));
}

/// The record is loaded after a binding: the home hub for a known child, the profile form for a new one.
void AfterBinding() {
  ModulesManager& modules = ModulesManager::instence();
  modules.close<BindPhoneOtherLoginUI>(true);
  TokenMgr& tokens = TokenMgr::Instance();
  if (tokens.IsLogin()) {
    modules.open<MapUI>();
    tokens.PersisitenceToken();
  } else {
    // The profile form stores the tokens once the profile is accepted.
    modules.open<InputUerInfoUI>();
    UnityToNative::registerUmeng();
  }
}

void OnBindPhone(const BindPhoneResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("绑定手机号失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] BindPhone, Code {0}", reply.code));
    return;
  }
  TokenMgr& tokens = TokenMgr::Instance();
  tokens.SetToken(reply.data.access_token, reply.data.expire_at, reply.data.refresh_token,
                  reply.data.refresh_expire_at);
  tokens.GetUserInfo([] { AfterBinding(); });
}

void OnBindPhoneFailed(int code, const std::string& msg) {
  showFailure("绑定手机号失败 {0}", code);
  core::Log::error(core::format("[ConnectFailed] BindPhone, code {0} msg {1}", code, msg));
}

}  // namespace

BindPhoneOtherLoginView::BindPhoneOtherLoginView(BindPhoneOtherLoginUI* view)
    : m_view(view),
      Form(view, view->UI_BindPhoneOtherLogin, core::Handler<>::bind(this, &BindPhoneOtherLoginView::Bind),
           core::Handler<>::bind(this, &BindPhoneOtherLoginView::Leave)) {}

void BindPhoneOtherLoginView::destroy() { Form.destroy(); }

void BindPhoneOtherLoginView::Leave() {
  // The login screen was closed when this one opened; without it the child
  // would be left on the hub with nobody logged in.
  ModulesManager::instence().close<BindPhoneOtherLoginUI>(true);
  ModulesManager::instence().open<LoginUI>();
}

void BindPhoneOtherLoginView::Bind() {
  if (!m_view->UI_BindPhoneOtherLogin) return;
  auto request = std::make_shared<BindPhoneRequest>(model()->loginWithWXResponseData.open_id, Form.number(),
                                                    Form.code());
  request->OnConnectSuccessed.add(core::Handler<const BindPhoneResponse&>(&OnBindPhone));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>(&OnBindPhoneFailed));
  request->Connect();
}
