#pragma once
// The task module's window: an empty frame with no content component,
// kept for the module registry; nothing in the app opens it.

#include "framework/module/BaseWindow.h"

class TaskUI : public BaseWindow {
 public:
  TaskUI();                                            // makes the view

  void open() override;                                // on the ui layer, then shown
};
