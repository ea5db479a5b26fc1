#pragma once
// The window of the phone binding after a messaging-app login: the
// "BindPhoneOtherLogin" component of the package "ViewCom" as its content
// and a new BindPhoneOtherLoginView with every window.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_BindPhoneOtherLogin.h"

class BindPhoneOtherLoginUI : public BaseWindow {
 public:
  BindPhoneOtherLoginUI();                             // creates UI_BindPhoneOtherLogin, then the view

  ViewCom::UI_BindPhoneOtherLogin* UI_BindPhoneOtherLogin = nullptr;   // null without the package

  void open() override;                                // on the ui layer, then shown
};
