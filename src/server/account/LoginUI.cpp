#include "server/account/LoginUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UIRuntime.h"

LoginUI::LoginUI() { contentPane(&gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>())); }

void LoginUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
  // The end of the road for now: the run's log shows that it was reached.
  core::Log::info("[LoginUI] the login screen is open");
}
