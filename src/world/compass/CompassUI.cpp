/*
 * Creates the wheel's component before the view, because the view's constructor binds its buttons
 * through the window's UI_Compass pointer.
 */
#include "world/compass/CompassUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "world/compass/CompassView.h"

CompassUI::CompassUI() {
  UI_Compass = ViewCom::UI_Compass::CreateInstance();
  contentPane(UI_Compass);
  m_Iview = std::make_unique<CompassView>(this);
}

void CompassUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
