/*
 * Assembles the my-gifts window; the component must exist before the view, whose constructor binds
 * to its members.
 */
#include "hud/gift/Gift_PUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/gift/Gift_PView.h"

Gift_PUI::Gift_PUI() {
  UI_Gift_P = ViewCom::UI_Gift_P::CreateInstance();
  contentPane(UI_Gift_P);
  m_Iview = std::make_unique<Gift_PView>(this);
}

void Gift_PUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
