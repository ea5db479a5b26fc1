#pragma once
// The prize wheel's window: the "Compass" component of the package
// "ViewCom" as its content and a new CompassView with every window. The
// course map opens it after handing CompassCmd the wheel card.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Compass.h"

class CompassUI : public BaseWindow {
 public:
  CompassUI();                                         // creates UI_Compass, then the view

  ViewCom::UI_Compass* UI_Compass = nullptr;           // null without the package

  void open() override;                                // on the ui layer, then shown
};
