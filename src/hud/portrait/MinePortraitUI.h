#pragma once
// The portrait module's window, opened by the user page's portrait button.
// It has no content and no close control: an empty full-screen pane on the
// ui layer that stays until the module windows are closed.

#include "framework/module/BaseWindow.h"

class MinePortraitUI : public BaseWindow {
 public:
  MinePortraitUI();                                    // an empty pane, then the view

  void open() override;                                // on the ui layer, then shown
};
