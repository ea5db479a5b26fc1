#pragma once
// The account module's window: an empty frame with no content component,
// kept for the module registry; nothing in the app opens it.

#include "framework/module/BaseWindow.h"

class AccountUI : public BaseWindow {
 public:
  AccountUI();                                         // makes the view

  void open() override;                                // on the ui layer, then shown
  void close() override { BaseWindow::close(); }
};
