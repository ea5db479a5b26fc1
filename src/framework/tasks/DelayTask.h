#pragma once
// Waits a number of milliseconds of game time (a one-shot timer), then
// exits.

#include <memory>

#include "framework/tasks/TaskBase.h"

class Timer;

class DelayTask : public TaskBase {
 public:
  explicit DelayTask(unsigned int delayMilliseconds) : m_delay(delayMilliseconds) {}
  void run() override;

 private:
  unsigned int m_delay;
  std::shared_ptr<Timer> m_timer;
};
