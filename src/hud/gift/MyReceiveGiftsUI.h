#pragma once
// The received-gifts window: the "MyReceiveGifts" component of the package
// "ViewCom" as its content and a new MyReceiveGiftsView with every window,
// which asks the server for the shipments as it is made.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_MyReceiveGifts.h"

class MyReceiveGiftsUI : public BaseWindow {
 public:
  MyReceiveGiftsUI();                                  // creates UI_MyReceiveGifts, then the view

  ViewCom::UI_MyReceiveGifts* UI_MyReceiveGifts = nullptr;   // null without the package

  void open() override;                                // on the ui layer, then shown
};
