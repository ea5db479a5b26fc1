/*
 * Creates the component before the view, because TopView's constructor binds its handlers to
 * UI_Top.
 */
#include "hud/top/TopUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/top/TopView.h"

TopUI::TopUI() {
  UI_Top = ViewCom::UI_Topui::CreateInstance();
  contentPane(UI_Top);
  m_Iview = std::make_unique<TopView>(this);
}

void TopUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
