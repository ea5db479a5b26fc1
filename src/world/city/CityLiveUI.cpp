/*
 * Gives each window its own view and adds it to the ui layer before the base class opens it.
 */
#include "world/city/CityLiveUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "world/city/CityLiveView.h"

CityLiveUI::CityLiveUI() { m_Iview = std::make_unique<CityLiveView>(this); }

void CityLiveUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
