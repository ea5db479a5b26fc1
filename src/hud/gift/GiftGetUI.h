#pragma once
// The gift claim window: the "GiftGetH" component of the package "ViewCom"
// as its content and a new GiftGetView with every window, on the ui layer
// above the station. It shows the gift the model holds.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_GiftGetH.h"

class GiftGetUI : public BaseWindow {
 public:
  GiftGetUI();                                         // creates UI_GiftGet, then the view

  ViewCom::UI_GiftGetH* UI_GiftGet = nullptr;          // null without the package

  void open() override;                                // on the ui layer, then shown
};
