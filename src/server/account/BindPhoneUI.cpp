/*
 * Builds the window's content first and the view after it, since BindPhoneView reads UI_BindPhone
 * in its own constructor.
 */
#include "server/account/BindPhoneUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "server/account/BindPhoneView.h"

BindPhoneUI::BindPhoneUI() {
  UI_BindPhone = ViewCom::UI_BindPhone::CreateInstance();
  contentPane(UI_BindPhone);
  m_Iview = std::make_unique<BindPhoneView>(this);
}

void BindPhoneUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
