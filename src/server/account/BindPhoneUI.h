#pragma once
// The window of the phone-number change on the user page: the "BindPhone"
// component of the package "ViewCom" as its content and a new
// BindPhoneView with every window.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_BindPhone.h"

class BindPhoneUI : public BaseWindow {
 public:
  BindPhoneUI();                                       // creates UI_BindPhone, then the view

  ViewCom::UI_BindPhone* UI_BindPhone = nullptr;       // null without the package

  void open() override;                                // on the ui layer, then shown
};
