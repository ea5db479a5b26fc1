#include "server/account/LoginUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "server/account/LoginView.h"

LoginUI::LoginUI() {
  UI_Login = ViewCom::UI_Login::CreateInstance();
  contentPane(UI_Login);
  m_Iview = std::make_unique<LoginView>(this);
}

void LoginUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
  // The run's log shows where start-up handed over to the child.
  core::Log::info("[LoginUI] the login screen is open");
}
