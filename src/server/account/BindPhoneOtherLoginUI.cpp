/*
 * Builds the binding window and puts it on its layer when opened.
 */
#include "server/account/BindPhoneOtherLoginUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "server/account/BindPhoneOtherLoginView.h"

BindPhoneOtherLoginUI::BindPhoneOtherLoginUI() {
  UI_BindPhoneOtherLogin = ViewCom::UI_BindPhoneOtherLogin::CreateInstance();
  contentPane(UI_BindPhoneOtherLogin);
  // Comes last: the view's constructor reads UI_BindPhoneOtherLogin for its form.
  m_Iview = std::make_unique<BindPhoneOtherLoginView>(this);
}

void BindPhoneOtherLoginUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
