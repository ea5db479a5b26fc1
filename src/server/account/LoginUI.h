#pragma once
// Stand-in for the login screen's window until the login module is built,
// which replaces it: a module window with an empty content pane that opens
// on the ui layer, so that the paths which end a login can open it.

#include "framework/module/BaseWindow.h"

class LoginUI : public BaseWindow {
 public:
  LoginUI();
  void open() override;
};
