/*
 * Sets UI_Mine before building the view, because the view's constructor reads it to bind the
 * controls.
 */
#include "hud/mine/MineUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/mine/MineView.h"

MineUI::MineUI() {
  UI_Mine = ViewCom::UI_Mine::CreateInstance();
  contentPane(UI_Mine);
  m_Iview = std::make_unique<MineView>(this);
}

void MineUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
