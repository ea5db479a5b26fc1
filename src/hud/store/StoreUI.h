#pragma once
// The store window: the "Store" component of the package "ViewCom" on the
// ui layer, with a new StoreView with every window. No screen opens it yet.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Store.h"

class StoreUI : public BaseWindow {
 public:
  StoreUI();                                           // creates UI_Store, then the view

  ViewCom::UI_Store* UI_Store = nullptr;               // null without the package

  void open() override;                                // on the ui layer, then shown
};
