/*
 * Pairs the layer with the window's state: open() adds the window before showing it, close() hides
 * it before removing it.
 */
#include "server/account/ForgetPasswordUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "server/account/ForgetPasswordView.h"

ForgetPasswordUI::ForgetPasswordUI() { m_Iview = std::make_unique<ForgetPasswordView>(this); }

void ForgetPasswordUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void ForgetPasswordUI::close() {
  BaseWindow::close();
  UIManager::Instance().remove(this);
}
