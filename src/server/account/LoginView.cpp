/*
 * Gates both login buttons behind the agreement and routes the child to the next screen. Ticking
 * the box or agreeing in the dialog moves YinSiZhengCe to page 1, and applyAgreement turns that
 * page into usable buttons. A typed number leads to RegisUI, while the messaging-app login goes
 * out through the native side. CheckToken and Start form the path without typing: stored tokens
 * fetch a user record, and its presence decides between the hub, another check and the profile
 * form.
 */
#include "server/account/LoginView.h"

#include "framework/module/ModulesManager.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"
#include "platform/engine/Settings.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/account/RegisCmd.h"
#include "server/account/RegisUI.h"
#include "server/api/TokenMgr.h"
#include "server/native/UnityToNative.h"
#include "world/map/MapUI.h"

namespace {

// A control missing from the component is skipped, so the others still get their handlers.
void onClick(gui::UIObject* button, LoginView* view, void (LoginView::*handler)(gui::EventContext&)) {
  if (button) button->onClick().add(gui::EventHandler::bind(view, handler));
}

void selectIndex(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

}  // namespace

LoginView::LoginView(LoginUI* view) : m_view(view) {
  ViewCom::UI_Login* ui = view->UI_Login;
  if (!ui) return;
  onClick(ui->wx, this, &LoginView::onWx);
  onClick(ui->CatchSMS, this, &LoginView::onCatchSMS);
  if (ui->ProtoGroup) {
    onClick(ui->ProtoGroup->DisBtn, this, &LoginView::onDisagree);
    onClick(ui->ProtoGroup->AgreeBtn, this, &LoginView::onAgree);
  }
  onClick(ui->ConfirmBtn, this, &LoginView::onConfirm);
  // The toolkit's controllers drive no looks, so the agreement's page is
  // followed here, from the page the screen opens on.
  if (ui->YinSiZhengCe) {
    ui->YinSiZhengCe->onChanged().add(gui::EventHandler::bind(this, &LoginView::onAgreementChanged));
    applyAgreement();
  }
  // The dialog belongs to the app's very first login screen only.
  if (engine::Settings::getString(PlayerPrefsDefine::START_UP).empty()) showConsent(true);
  // Written after the read above; in the other order the stored value would never be empty and the
  // dialog would not appear.
  engine::Settings::setString(PlayerPrefsDefine::START_UP, "Logined");
  if (ui->PhoneNum) {
    // The field limits only the kind and count of characters; three digits can still be entered,
    // so onCatchSMS checks the whole number.
    ui->PhoneNum->setRestrict("[0-9]");
    ui->PhoneNum->setMaxLength(11);
  }
  if (ui->c2) ui->c2->setSelectedPage("Android");
}

void LoginView::showConsent(bool shown) {
  ViewCom::UI_Login* ui = m_view->UI_Login;
  selectIndex(ui->c1, shown ? 1 : 0);
  // The package has no page-driven visibility, so the page's effect is applied here.
  if (ui->ProtoGroup) ui->ProtoGroup->setVisible(shown);
}

// Page 1 alone counts as agreement; on any other page both buttons are greyed and take no touch.
void LoginView::applyAgreement() {
  ViewCom::UI_Login* ui = m_view->UI_Login;
  const bool agreed = ui->YinSiZhengCe && ui->YinSiZhengCe->selectedIndex() == 1;
  for (gui::UIButton* way : {ui->CatchSMS, ui->wx})
    if (way) {
      way->setGrayed(!agreed);
      way->setTouchable(agreed);
    }
}

void LoginView::onAgree(gui::EventContext&) {
  ViewCom::UI_Login* ui = m_view->UI_Login;
  if (ui->ConfirmBtn) ui->ConfirmBtn->setSelected(true);
  showConsent(false);
  // onConfirm answers clicks on the box, so the page is moved here and not left to it.
  selectIndex(ui->YinSiZhengCe, 1);
}

void LoginView::onDisagree(gui::EventContext&) {
  ViewCom::UI_Login* ui = m_view->UI_Login;
  if (ui->ConfirmBtn) ui->ConfirmBtn->setSelected(false);
  showConsent(false);
  selectIndex(ui->YinSiZhengCe, 0);
}

void LoginView::onConfirm(gui::EventContext&) {
  // Unticking keeps the page as it is.
  ViewCom::UI_Login* ui = m_view->UI_Login;
  if (ui->ConfirmBtn && ui->ConfirmBtn->selected()) selectIndex(ui->YinSiZhengCe, 1);
}

void LoginView::onCatchSMS(gui::EventContext&) {
  ViewCom::UI_Login* ui = m_view->UI_Login;
  // A copy, because the input field goes away with the window before the number is handed to
  // RegisCmd.
  const std::string number = ui->PhoneNum ? ui->PhoneNum->text() : std::string();
  if (!Utils::IsPhoneNumber(number)) {
    core::Log::info("请输入正确的手机号码");
    return;
  }
  // Closing destroys this view: nothing of it is used after the next line.
  ModulesManager::instence().close<LoginUI>(true);
  ModulesManager::instence().open<RegisUI>();
  RegisCmd::inst().SetPhoneNum(number);
}

void LoginView::onWx(gui::EventContext&) {
  TokenMgr::Instance().IsWXLoginOrBindWX = false;
  UnityToNative::wxLoginUnity();
}

// A valid token fetches the record directly; otherwise a valid refresh token renews it first. With
// neither, nothing happens and the child logs in by hand.
void LoginView::CheckToken() {
  TokenMgr& tokens = TokenMgr::Instance();
  core::WeakRef<LoginView> self(this);
  auto then = [self] {
    if (LoginView* view = self.get()) view->Start();
  };
  if (tokens.IsTokenValid()) {
    tokens.GetUserInfo(then);
  } else if (tokens.IsRefreshTokenValid()) {
    tokens.RefreshToken([then] { TokenMgr::Instance().GetUserInfo(then); });
  }
}

void LoginView::Start() {
  if (TokenMgr::Instance().IsLogin()) {
    ModulesManager::instence().open<MapUI>();
    // Closing destroys this view, so the return follows at once and loginCount is left alone.
    ModulesManager::instence().close<LoginUI>(true);
    return;
  }
  // At count 0 a missing user is logged and the tokens are checked again; the count then becomes
  // 1, so a later miss opens the profile form.
  if (loginCount <= 0) {
    core::Log::error("服务器返回用户信息为空");
    CheckToken();
  } else {
    ModulesManager::instence().open<InputUerInfoUI>();
  }
  ++loginCount;
}
