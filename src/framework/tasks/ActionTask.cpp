/*
 * Routes start, stop and length to the queue that the task's id names.
 */
#include "framework/tasks/ActionTask.h"

#include "framework/tasks/ActionTaskService.h"
#include "platform/core/Statics.h"

ActionTask::ActionTask(std::string queueId) {
  core::registerResetOnce(s_countReset, [] { count = 0; });
  id = std::move(queueId);
  // Replaces the number the base constructor took from TaskBase::count; the count used here hides
  // that one.
  index = count++;
}

void ActionTask::start() { ActionTaskService::Instance().addTask(shared_from_this()); }

void ActionTask::stop() { ActionTaskService::Instance().removeTask(shared_from_this()); }

int ActionTask::getTaskLength() const { return ActionTaskService::Instance().getTaskLength(id); }
