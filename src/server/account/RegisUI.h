#pragma once
// The SMS-code screen's window: the "Register" component of the package
// "ViewCom" as its content and a new RegisView with every window.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Register.h"

class RegisUI : public BaseWindow {
 public:
  RegisUI();                                           // creates UI_Register, then the view

  ViewCom::UI_Register* UI_Register = nullptr;         // null without the package

  void open() override;                                // on the ui layer, then shown
  void close() override { BaseWindow::close(); }
  void Dispose() override { BaseWindow::Dispose(); }
};
