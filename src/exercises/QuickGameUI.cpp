#include "exercises/QuickGameUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/QuickGameView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

QuickGameUI::QuickGameUI() {
  UI_QuickGame = ViewCom::UI_QuickGame::CreateInstance();
  contentPane(UI_QuickGame);
  try {
    m_Iview = std::make_unique<QuickGameView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[QuickGameUI] the view could not be made: ") + e.what());
  }
}

void QuickGameUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void QuickGameUI::Init() {
  // The old content leaves with its hooks: the view reads the new one through the field, but its buttons,
  // lists and microphone stay bound to the first.
  ViewCom::UI_QuickGame* fresh = ViewCom::UI_QuickGame::CreateInstance();
  if (!fresh) return;
  if (UI_QuickGame) UI_QuickGame->dispose();
  UI_QuickGame = fresh;
  contentPane(fresh);
}
