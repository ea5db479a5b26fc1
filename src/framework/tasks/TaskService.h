#pragma once
// A serial queue of tasks: it runs one task, waits for its exit, then runs
// the next. A task that exits inside its own run lets the next one start
// inside the same call. There is one main queue (Instance()); named queues
// live in ActionTaskService. A task whose run throws counts as exited, so
// the queue goes on; the error still reaches the caller of addTask (or of
// the exit that started the task). The running task can be added again:
// it runs once more when its turn comes.

#include <list>
#include <memory>
#include <typeinfo>

#include "framework/tasks/TaskBase.h"

class TaskService : public std::enable_shared_from_this<TaskService> {
 public:
  virtual ~TaskService() = default;

  static TaskService& Instance();                             // the main queue, made on first use

  virtual void addTask(const std::shared_ptr<TaskBase>& t);   // appends unless already waiting; starts when idle
  virtual void removeTask(const std::shared_ptr<TaskBase>& t);
  virtual void destory();                                     // empties the waiting list
  int getTaskLength() const;                                  // waiting tasks (not the running one)

  template <class T>
  void ClearTypeTask() {                                      // waiting tasks of exactly type T
    tasks.remove_if([](const std::shared_ptr<TaskBase>& t) { return typeid(*t) == typeid(T); });
  }

  std::list<std::shared_ptr<TaskBase>> tasks;                 // waiting, in order
  std::shared_ptr<TaskBase> task;                             // running, or null

 protected:
  static inline std::shared_ptr<TaskService> m_Instence;

 private:
  void startNext();
  void onTaskExit();
  core::Handler<> completionHandler();
};
