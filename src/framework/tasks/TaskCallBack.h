#pragma once
// Calls an action. It exits before calling it, so the next waiting task
// has already started when the action runs: callbacks queued behind a busy
// task run in reverse order once it exits, while callbacks added one at a
// time to an idle queue run in order.

#include <functional>

#include "framework/tasks/TaskBase.h"

class TaskCallBack : public TaskBase {
 public:
  explicit TaskCallBack(std::function<void()> action) : m_action(std::move(action)) {}
  void run() override;

 private:
  std::function<void()> m_action;
};
