#pragma once
// The task module's view: binds no component and draws nothing. Its click
// handlers are bound to no control: two close the task window for good,
// the others open the account or the settings window.

#include "hud/task/TaskProxy.h"

class TaskUI;

class TaskView : public ProxyView<TaskProxy> {
 public:
  explicit TaskView(TaskUI* view) : m_view(view) {}

  TaskUI* m_view;                                      // the window, which owns this view

  void update() override {}
  void destroy() override {}
  void onCloseClick();                                 // a close-module task for TaskUI, destroying it
  void onBackClick();                                  // the same
  void onAccountClick();                               // opens AccountUI
  void onSettingClick();                               // opens SettingUI
};
