#include "server/account/BindPhoneOtherLoginView.h"

#include <memory>

#include "framework/device/KeyBoardBackMgr.h"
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

std::string textOf(const gui::UIText* field) { return field ? field->text() : std::string(); }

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
      Sms(view, SmsAction, SmsCodeSender::bindingParts(view->UI_BindPhoneOtherLogin)) {
  if (ViewCom::UI_BindPhoneOtherLogin* ui = view->UI_BindPhoneOtherLogin) {
    if (ui->VerifyCodeTxt) {
      ui->VerifyCodeTxt->setRestrict("[0-9]");
      ui->VerifyCodeTxt->setMaxLength(6);
    }
    if (ui->PhoneNumTxt) {
      ui->PhoneNumTxt->setRestrict("[0-9]");
      ui->PhoneNumTxt->setMaxLength(11);
    }
    if (ui->Back2) ui->Back2->onClick().add(gui::EventHandler::bind(this, &BindPhoneOtherLoginView::OnBack2Click));
    if (ui->DonePhoneBtn)
      ui->DonePhoneBtn->onClick().add(gui::EventHandler::bind(this, &BindPhoneOtherLoginView::OnDonePhoneClick));
    for (gui::UIButton* ask : {ui->GetVerifyCodeBtn, ui->ReGetVerifyCodeBtn})
      if (ask) ask->onClick().add(gui::EventHandler::bind(this, &BindPhoneOtherLoginView::OnGetCodeClick));
    if (ui->LoginBtn) ui->LoginBtn->onClick().add(gui::EventHandler::bind(this, &BindPhoneOtherLoginView::OnLoginClick));
  }
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &BindPhoneOtherLoginView::Leave));
}

void BindPhoneOtherLoginView::destroy() {
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &BindPhoneOtherLoginView::Leave));
  Sms.Countdown.stop();
}

void BindPhoneOtherLoginView::Leave() {
  // The login screen was closed when this one opened; without it the child
  // would be left on the hub with nobody logged in.
  ModulesManager::instence().close<BindPhoneOtherLoginUI>(true);
  ModulesManager::instence().open<LoginUI>();
}

void BindPhoneOtherLoginView::ConfirmNumber() {
  ViewCom::UI_BindPhoneOtherLogin* ui = m_view->UI_BindPhoneOtherLogin;
  if (!ui) return;
  if (ui->BangDingShouJiHao) ui->BangDingShouJiHao->setSelectedPage("获取验证码");
  if (ui->PhoneNum) ui->PhoneNum->setText(textOf(ui->PhoneNumTxt));
}

void BindPhoneOtherLoginView::AskCode() {
  // The code goes to the number typed now; the binding uses the confirmed one.
  if (ViewCom::UI_BindPhoneOtherLogin* ui = m_view->UI_BindPhoneOtherLogin) Sms.Send(textOf(ui->PhoneNumTxt));
}

void BindPhoneOtherLoginView::Bind() {
  ViewCom::UI_BindPhoneOtherLogin* ui = m_view->UI_BindPhoneOtherLogin;
  if (!ui) return;
  auto request = std::make_shared<BindPhoneRequest>(model()->loginWithWXResponseData.open_id, textOf(ui->PhoneNum),
                                                    textOf(ui->VerifyCodeTxt));
  request->OnConnectSuccessed.add(core::Handler<const BindPhoneResponse&>(&OnBindPhone));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>(&OnBindPhoneFailed));
  request->Connect();
}
