#pragma once
// The home hub's window: the "Map" component of the package "ViewCom" as
// its content, and a new MapView built with every window.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Map.h"

class MapUI : public BaseWindow {
 public:
  MapUI();                                             // creates UI_Map, then the view

  ViewCom::UI_Map* UI_Map = nullptr;                   // null without the package

  void open() override;                                // on the ui layer, then shown
  void close() override { BaseWindow::close(); }
  void Dispose() override { BaseWindow::Dispose(); }
};
