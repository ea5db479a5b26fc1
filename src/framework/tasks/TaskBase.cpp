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
  if (!exitEvent.empty()) {
    exitEvent.invoke();
  } else if (isAnsy >= 2) {
    core::Log::error(core::dynamicTypeName(*this) + "::导致队列顺序损坏.");
  }
  IsExit = true;
}
