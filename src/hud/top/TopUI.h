#pragma once
// The top HUD's window: the component "Topui" of package "ViewCom" as its
// content and a new TopView with every window; on the ui layer when
// opened. The course map opens it for a card; going back to the map closes
// it with destruction.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Topui.h"

class TopUI : public BaseWindow {
 public:
  TopUI();                                             // creates the component, then the view

  ViewCom::UI_Topui* UI_Top = nullptr;                 // the HUD's component; null without the package

  void open() override;                                // on the ui layer, then shown
};
