#pragma once
// The settings module's window: the "Setting" component of the package
// "ViewCom" as its content and a new SettingView with every window. The
// user page opens it with an open-module task.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Setting.h"

class SettingUI : public BaseWindow {
 public:
  SettingUI();                                         // creates UI_Setting, then the view

  ViewCom::UI_Setting* UI_Setting = nullptr;           // null without the package

  void open() override;                                // on the ui layer, then shown
};
