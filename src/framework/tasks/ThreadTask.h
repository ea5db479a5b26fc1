#pragma once
// Runs an action on a worker thread and exits on the main thread once the
// action is over, also when it failed: an error it raises is caught on the
// worker and logged as "[ThreadTask taskRun] {0}".

#include <functional>

#include "framework/tasks/TaskBase.h"

class ThreadTask : public TaskBase {
 public:
  explicit ThreadTask(std::function<void()> action) : m_action(std::move(action)) {}
  void run() override;

 private:
  std::function<void()> m_action;
};
