/*
 * Gives the window its view, and on opening adds it to the UI manager before showing it.
 */
#include "server/account/AccountUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "server/account/AccountView.h"

AccountUI::AccountUI() { m_Iview = std::make_unique<AccountView>(this); }

void AccountUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
