/*
 * Turns the typed code into a login. Login() sends it with the model's number, OnLogin() sorts the
 * reply, hands the tokens to TokenMgr and asks it for the user's record, and afterUserInfo() then
 * picks the next screen. Refused and failed logins end in an alert and leave this screen open for
 * another try. The back key registered by the constructor is let go in destroy().
 */
#include "server/account/RegisView.h"

#include <memory>
#include <string>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModuleType.h"
#include "framework/module/ModulesManager.h"
#include "framework/module/OpenModule.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/account/RegisUI.h"
#include "server/api/NetDefine.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/TokenMgr.h"
#include "server/api/catalogue/LoginWithPhoneRequest.h"
#include "server/native/UnityToNative.h"
#include "world/map/MapUI.h"

using Vesk::API::LoginWithPhoneRequest;
using Vesk::API::LoginWithPhoneResponse;

namespace {

/// The code screen's parts for the sender: only VerificationBtn is greyed while a request is on its way.
SmsCodeSender::Parts smsParts(ViewCom::UI_Register* ui) {
  if (!ui) return {};
  return {ui->CountNum, ui->YanZhengMa, {ui->VerificationBtn}};
}

void onClick(gui::UIObject* button, RegisView* view, void (RegisView::*handler)(gui::EventContext&)) {
  if (button) button->onClick().add(gui::EventHandler::bind(view, handler));
}

/// Where a phone login ends once the record is in; it needs nothing of the screen.
void afterUserInfo() {
  TokenMgr& tokens = TokenMgr::Instance();
  // Asked only once the record is in, since the answer separates a known account from one that
  // still has to fill in the profile form.
  if (tokens.IsLogin()) {
    ModulesManager::instence().open<MapUI>();
    tokens.PersisitenceToken();
  } else {
    // A new account: its tokens are stored once the profile form is accepted.
    ModulesManager::instence().open<InputUerInfoUI>();
    UnityToNative::registerUmeng();
  }
  ModulesManager::instence().close<RegisUI>(true);
}

}  // namespace

// The sender is built from view->UI_Register, so the window must have set that field already; a
// null one gives the sender empty parts and leaves the clicks unbound.
RegisView::RegisView(RegisUI* view)
    : m_view(view),
      Sms(view, SmsCodeSender::kPhoneLoginAction, smsParts(view->UI_Register), SmsCodeSender::OnAsk::ShowFull) {
  if (ViewCom::UI_Register* ui = view->UI_Register) {
    if (ui->VerificationTxt) {
      ui->VerificationTxt->setRestrict("[0-9]");
      ui->VerificationTxt->setMaxLength(6);
    }
    onClick(ui->LoginBtn, this, &RegisView::onLogin);
    onClick(ui->VerificationBtn, this, &RegisView::onVerification);
    // ReFetch shares VerificationBtn's handler, so a repeat request passes through the same
    // one-at-a-time check in Sms.Send().
    onClick(ui->ReFetch, this, &RegisView::onVerification);
    onClick(ui->Back, this, &RegisView::onBack);
  }
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &RegisView::Back));
}

void RegisView::update() {
  ViewCom::UI_Register* ui = m_view->UI_Register;
  if (ui && ui->VerifyCodePhoneNum) ui->VerifyCodePhoneNum->setText(model()->PhoneNum);
}

void RegisView::destroy() { KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &RegisView::Back)); }

void RegisView::GetVerifyCode() {
  // The count shows the full minute at once; a count still running goes on until the reply replaces it.
  Sms.Send(model()->PhoneNum);
}

void RegisView::Login() {
  ViewCom::UI_Register* ui = m_view->UI_Register;
  // Without the component or its text field the code is empty, and the request is still sent.
  std::string code = ui && ui->VerificationTxt ? ui->VerificationTxt->text() : std::string();
  auto request = std::make_shared<LoginWithPhoneRequest>(model()->PhoneNum, std::move(code));
  request->OnConnectSuccessed.add(core::Handler<const LoginWithPhoneResponse&>::bind(this, &RegisView::OnLogin));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &RegisView::OnLoginFailed));
  request->Connect();
}

void RegisView::OnLogin(const LoginWithPhoneResponse& reply) {
  // Tested before the general failure below, which would otherwise show an expired code as a bare
  // number.
  if (reply.code == static_cast<int>(Vesk::API::ServerApiResponseEnum::SmsCodeExpiration)) {
    AlertView::Show("验证码过期,请重新获取");
    return;
  }
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("登录失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] Unknown Error, Code {0}", reply.code));
    return;
  }
  TokenMgr& tokens = TokenMgr::Instance();
  // The tokens go in before GetUserInfo() is called, because that request is made for the account
  // they belong to.
  tokens.SetToken(reply.data.access_token, reply.data.expire_at, reply.data.refresh_token,
                  reply.data.refresh_expire_at);
  // A free function rather than a bound method, so the step after the record does not depend on
  // this view still existing.
  tokens.GetUserInfo(afterUserInfo);
}

void RegisView::OnLoginFailed(int code, const std::string& msg) {
  // Code 0 gives the network text; another code fills the placeholder, so 500 shows "登录失败 500".
  AlertView::Show(NetDefine::FailureText(code, "登录失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] LoginWithPhone, code {0} msg {1}", code, msg));
}

void RegisView::Back() {
  std::make_shared<CloseModule>(ModuleType::of<RegisUI>(), true)->execute();
  std::make_shared<OpenModule>(ModuleType::of<LoginUI>())->execute();
}
