#pragma once
// The login screen's window: the "Login" component of the package
// "ViewCom" as its content and a new LoginView with every window.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Login.h"

class LoginUI : public BaseWindow {
 public:
  LoginUI();                                           // creates UI_Login, then the view

  ViewCom::UI_Login* UI_Login = nullptr;               // null without the package

  void open() override;                                // on the ui layer, then shown
  void close() override { BaseWindow::close(); }
  void Dispose() override { BaseWindow::Dispose(); }
};
