#pragma once
// The named queues: one serial queue per text id ("Toast",
// "LoadTexture2LoaderTask", "action"), made on first use of its id. Tasks
// of different queues run independently. A task whose id is "default" is
// ignored: it is neither queued nor run.

#include <map>
#include <memory>
#include <string>

#include "framework/tasks/TaskServer.h"

class ActionTaskService {
 public:
  static ActionTaskService& Instance();

  void addTask(const std::shared_ptr<TaskBase>& t);
  void removeTask(const std::shared_ptr<TaskBase>& t);     // from the waiting list of its id's queue
  int getTaskLength(const std::string& id) const;          // 0 when the queue does not exist
  void destory(const std::shared_ptr<TaskBase>& t);        // empties and forgets the task's queue
  void destory(const std::string& id);                     // empties and forgets that queue

  template <class T>
  void ClearTypeTask(const std::string& id) {
    auto it = actionTask.find(id);
    if (it != actionTask.end()) it->second->template ClearTypeTask<T>();
  }

  std::map<std::string, std::shared_ptr<TaskServer>> actionTask;

 private:
  static inline std::unique_ptr<ActionTaskService> s_instance;
};
