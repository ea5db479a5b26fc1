#pragma once
// The my-gifts window: the "Gift_P" component of the package "ViewCom" as
// its content and a new Gift_PView with every window, which asks the
// server for the collected gifts as it is made.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Gift_P.h"

class Gift_PUI : public BaseWindow {
 public:
  Gift_PUI();                                          // creates UI_Gift_P, then the view

  ViewCom::UI_Gift_P* UI_Gift_P = nullptr;             // null without the package

  void open() override;                                // on the ui layer, then shown
};
