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
#include "server/api/catalogue/GetSmsCodeRequest.h"
#include "server/api/catalogue/LoginWithPhoneRequest.h"
#include "server/native/UnityToNative.h"
#include "world/map/MapUI.h"

using Vesk::API::GetSmsCodeRequest;
using Vesk::API::GetSmsCodeResponse;
using Vesk::API::LoginWithPhoneRequest;
using Vesk::API::LoginWithPhoneResponse;

namespace {

constexpr int kPhoneLoginAction = 3;   // the server's action for a code that logs in by phone

void onClick(gui::UIObject* button, RegisView* view, void (RegisView::*handler)(gui::EventContext&)) {
  if (button) button->onClick().add(gui::EventHandler::bind(view, handler));
}

/// Where a phone login ends once the record is in; it needs nothing of the screen.
void afterUserInfo() {
  TokenMgr& tokens = TokenMgr::Instance();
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

RegisView::RegisView(RegisUI* view)
    : m_view(view),
      Countdown(view, view->UI_Register ? view->UI_Register->CountNum : nullptr,
                view->UI_Register ? view->UI_Register->YanZhengMa : nullptr) {
  if (ViewCom::UI_Register* ui = view->UI_Register) {
    if (ui->VerificationTxt) {
      ui->VerificationTxt->setRestrict("[0-9]");
      ui->VerificationTxt->setMaxLength(6);
    }
    onClick(ui->LoginBtn, this, &RegisView::onLogin);
    onClick(ui->VerificationBtn, this, &RegisView::onVerification);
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

void RegisView::setVerificationEnabled(bool enabled) {
  ViewCom::UI_Register* ui = m_view->UI_Register;
  if (!ui || !ui->VerificationBtn) return;
  ui->VerificationBtn->setGrayed(!enabled);
  ui->VerificationBtn->setTouchable(enabled);
}

void RegisView::GetVerifyCode() {
  auto request = std::make_shared<GetSmsCodeRequest>(kPhoneLoginAction, model()->PhoneNum);
  request->OnConnectSuccessed.add(core::Handler<const GetSmsCodeResponse&>::bind(this, &RegisView::OnSmsCode));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &RegisView::OnSmsCodeFailed));
  request->Connect();
  setVerificationEnabled(false);
  // Shown at once; a count still running goes on until the reply replaces it.
  Countdown.showFull();
}

void RegisView::OnSmsCode(const GetSmsCodeResponse& reply) {
  setVerificationEnabled(true);
  if (!reply.isSuccessed()) {
    // A refused request sent no SMS: there is nothing to count down for.
    AlertView::Show(core::format("获取验证码失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetSmsCode Unknown Error, Code {0}", reply.code));
    return;
  }
  Countdown.start();
  core::Log::info("[ConnectSuccessed] Send SmsCode Successe");
}

void RegisView::OnSmsCodeFailed(int code, const std::string& msg) {
  setVerificationEnabled(true);
  AlertView::Show(NetDefine::FailureText(code, "获取验证码失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] Send SmsCode, code {0} msg {1}", code, msg));
}

void RegisView::Login() {
  ViewCom::UI_Register* ui = m_view->UI_Register;
  std::string code = ui && ui->VerificationTxt ? ui->VerificationTxt->text() : std::string();
  auto request = std::make_shared<LoginWithPhoneRequest>(model()->PhoneNum, std::move(code));
  request->OnConnectSuccessed.add(core::Handler<const LoginWithPhoneResponse&>::bind(this, &RegisView::OnLogin));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &RegisView::OnLoginFailed));
  request->Connect();
}

void RegisView::OnLogin(const LoginWithPhoneResponse& reply) {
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
  tokens.SetToken(reply.data.access_token, reply.data.expire_at, reply.data.refresh_token,
                  reply.data.refresh_expire_at);
  tokens.GetUserInfo(afterUserInfo);
}

void RegisView::OnLoginFailed(int code, const std::string& msg) {
  AlertView::Show(NetDefine::FailureText(code, "登录失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] LoginWithPhone, code {0} msg {1}", code, msg));
}

void RegisView::Back() {
  std::make_shared<CloseModule>(ModuleType::of<RegisUI>(), true)->execute();
  std::make_shared<OpenModule>(ModuleType::of<LoginUI>())->execute();
}
