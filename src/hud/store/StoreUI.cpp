/*
 * Builds the store window; the component must exist before the view, whose constructor binds its
 * close button.
 */
#include "hud/store/StoreUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/store/StoreView.h"

StoreUI::StoreUI() {
  UI_Store = ViewCom::UI_Store::CreateInstance();
  contentPane(UI_Store);
  m_Iview = std::make_unique<StoreView>(this);
}

void StoreUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
