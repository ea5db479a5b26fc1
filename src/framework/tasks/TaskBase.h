#pragma once
// A short step of a sequence, run one at a time on a serial queue. The
// queue starts a task with execute() and waits until the task calls
// exit(); a task that waits (timer, transition, worker) exits from that
// callback. Tasks are shared objects: make them with std::make_shared, so
// that a queue, a timer or a worker can keep one alive while it runs.

#include <memory>
#include <string>

#include "platform/core/Multicast.h"

class TaskBase : public std::enable_shared_from_this<TaskBase> {
 public:
  TaskBase();
  virtual ~TaskBase() = default;

  std::string id = "default";      // the named queue of named-queue tasks
  core::Multicast<> exitEvent;     // raised once when the task exits; the queue hooks here
  int isAnsy = 0;                  // how many times the task was started or run
  bool IsExit = false;
  int index = 0;                   // serial number
  static inline int count = 0;     // the next serial number

  virtual void start();            // puts the task on the main queue
  virtual void stop();             // takes a waiting task off the main queue
  virtual void run();              // the task's work; empty here
  void execute();                  // run(), counted; a caller may use it to run a task without a queue
  void exit();                     // the task is finished

 private:
  static inline bool s_countReset = false;
  // Runs begun so far. An exit whose event started this same task again
  // (it was queued a second time while it ran) leaves the new run unexited.
  unsigned m_runs = 0;
};
