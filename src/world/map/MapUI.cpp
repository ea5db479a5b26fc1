/*
 * Builds the hub window, content first, because the MapView constructor reads UI_Map to bind its
 * clicks.
 */
#include "world/map/MapUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "world/map/MapView.h"

MapUI::MapUI() {
  UI_Map = ViewCom::UI_Map::CreateInstance();
  contentPane(UI_Map);
  m_Iview = std::make_unique<MapView>(this);
}

void MapUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
