#include "framework/tasks/TaskService.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

TaskService& TaskService::Instance() {
  if (!m_Instence) {
    m_Instence = std::make_shared<TaskService>();
    core::Statics::onReset([] { m_Instence.reset(); });
  }
  return *m_Instence;
}

void TaskService::addTask(const std::shared_ptr<TaskBase>& t) {
  if (!t || std::find(tasks.begin(), tasks.end(), t) != tasks.end()) return;
  tasks.push_back(t);
  if (!task) startNext();
}

void TaskService::removeTask(const std::shared_ptr<TaskBase>& t) { tasks.remove(t); }

void TaskService::destory() { tasks.clear(); }

int TaskService::getTaskLength() const { return static_cast<int>(tasks.size()); }

core::Handler<> TaskService::completionHandler() {
  return core::Handler<>::bind(shared_from_this(), &TaskService::onTaskExit);
}

void TaskService::startNext() {
  if (tasks.empty()) return;
  task = tasks.front();
  task->exitEvent.add(completionHandler());
  tasks.pop_front();
  // Hold the task: its run may exit and let the next task replace it here.
  auto running = task;
  running->IsExit = false;   // a task queued again runs again, and its exit counts again
  try {
    running->execute();
  } catch (...) {
    // A run that throws never exits: let the queue go on as if it had, and
    // hand the error on to whoever added or finished the task before it.
    auto error = std::current_exception();
    if (task == running) {
      running->exitEvent.removeAll(completionHandler());
      task.reset();
      try {
        startNext();
      } catch (const std::exception& later) {
        core::Log::error(std::string("[TaskService] a later task failed too: ") + later.what());
      } catch (...) {
        core::Log::error("[TaskService] a later task failed too");
      }
    }
    std::rethrow_exception(error);
  }
}

void TaskService::onTaskExit() {
  auto self = shared_from_this();   // the queue may be forgotten by the task that just ran
  if (task) task->exitEvent.removeAll(completionHandler());
  task.reset();
  startNext();
}
