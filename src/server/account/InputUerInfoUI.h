#pragma once
// The profile form that a new account fills in on its first login (sex,
// avatar and name, then school, school year and city): the "InputUerInfo"
// component of the package "ViewCom" as its content and a new
// InputUerInfoView with every window, on the ui layer.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_InputUerInfo.h"

class InputUerInfoUI : public BaseWindow {
 public:
  InputUerInfoUI();  // creates UI_InputUerInfo, then the view

  ViewCom::UI_InputUerInfo* UI_InputUerInfo = nullptr;  // null without the package

  void open() override;  // on the ui layer, then shown
};
