#include "framework/tasks/TaskBase.h"

#include "framework/tasks/TaskService.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/TypeName.h"

TaskBase::TaskBase() {
  core::registerResetOnce(s_countReset, [] { count = 0; });
  index = count++;
}

void TaskBase::start() {
  TaskService::Instance().addTask(shared_from_this());
  ++isAnsy;
}

void TaskBase::stop() { TaskService::Instance().removeTask(shared_from_this()); }

void TaskBase::run() {}

void TaskBase::execute() {
  ++m_runs;
  run();
  ++isAnsy;
}

void TaskBase::exit() {
  if (IsExit) {
    core::Log::error(core::dynamicTypeName(*this) + "::执行了两次结束任务.");
    return;
  }
  // Keep this task alive while the exit event starts the next one (a task
  // run directly, outside any shared_ptr, has nothing to hold).
  auto self = weak_from_this().lock();
  // Marked after the event (what it started has run by then), also when the
  // next task's run throws out of it; not when the event ran this task anew.
  struct MarkExited {
    TaskBase& task;
    unsigned run;
    ~MarkExited() {
      if (task.m_runs == run) task.IsExit = true;
    }
  } mark{*this, m_runs};
  if (!exitEvent.empty()) {
    exitEvent.invoke();
  } else if (isAnsy >= 2) {
    core::Log::error(core::dynamicTypeName(*this) + "::导致队列顺序损坏.");
  }
}
