/*
 * Gives the window an empty pane before it creates the view, and puts the window on the ui layer
 * before the base class opens it.
 */
#include "hud/portrait/MinePortraitUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/portrait/MinePortraitView.h"
#include "platform/gui/UIRuntime.h"

MinePortraitUI::MinePortraitUI() {
  contentPane(&gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>()));
  m_Iview = std::make_unique<MinePortraitView>(this);
}

void MinePortraitUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
