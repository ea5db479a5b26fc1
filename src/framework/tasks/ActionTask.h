#pragma once
// A task of a named queue (ActionTaskService); its id names the queue.
// Its serial number comes from its own counter.

#include <string>

#include "framework/tasks/TaskBase.h"

class ActionTask : public TaskBase {
 public:
  explicit ActionTask(std::string queueId);

  static inline int count = 0;

  void start() override;           // onto its named queue; isAnsy is not changed
  void stop() override;            // off its named queue's waiting list
  int getTaskLength() const;       // waiting tasks of its queue

 private:
  static inline bool s_countReset = false;
};
