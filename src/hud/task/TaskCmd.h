#pragma once
// The task module's command: only marks its group for a redraw.

#include "hud/task/TaskProxy.h"

class TaskCmd : public TaskProxy {
 public:
  TaskCmd() : TaskProxy(false) {}
  static TaskCmd& inst();                              // made on first use

  void execute() { refresh(); }                        // the group redraws in the next frame
};
