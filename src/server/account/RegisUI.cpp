/*
 * Creates the window's content before its view, because RegisView's constructor reads UI_Register
 * to bind clicks and input rules.
 */
#include "server/account/RegisUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "server/account/RegisView.h"

RegisUI::RegisUI() {
  UI_Register = ViewCom::UI_Register::CreateInstance();
  contentPane(UI_Register);
  m_Iview = std::make_unique<RegisView>(this);
}

void RegisUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
