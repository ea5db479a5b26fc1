#pragma once
// The password-reset module's window: an empty frame with no content
// component, kept for the module registry; nothing in the app opens it.

#include "framework/module/BaseWindow.h"

class ForgetPasswordUI : public BaseWindow {
 public:
  ForgetPasswordUI();                                  // makes the view

  void open() override;                                // on the ui layer, then shown
  void close() override;                               // hidden and taken off its layer
};
