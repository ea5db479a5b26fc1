#include "exercises/RolePlayUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/RolePlayView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

RolePlayUI::RolePlayUI() {
  UI_RolePlay = ViewCom::UI_RolePlay::CreateInstance();
  contentPane(UI_RolePlay);
  try {
    m_Iview = std::make_unique<RolePlayView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[RolePlayUI] the view could not be made: ") + e.what());
  }
}

void RolePlayUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void RolePlayUI::Init() {
  // The old content leaves with its hooks: the view reads the new one
  // through the field, but the microphone and the ripple follow only the first.
  ViewCom::UI_RolePlay* fresh = ViewCom::UI_RolePlay::CreateInstance();
  if (!fresh) return;
  if (UI_RolePlay) UI_RolePlay->dispose();
  UI_RolePlay = fresh;
  contentPane(fresh);
}
