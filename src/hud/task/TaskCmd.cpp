/*
 * Keeps the task module's single command, making it whenever inst() finds none, as after a statics
 * reset.
 */
#include "hud/task/TaskCmd.h"

#include <memory>

#include "platform/core/Statics.h"

TaskCmd& TaskCmd::inst() {
  static std::unique_ptr<TaskCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<TaskCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
