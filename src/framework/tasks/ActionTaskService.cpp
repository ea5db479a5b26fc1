/*
 * Finds the TaskServer for a task's id and forwards the call to it. Only addTask makes a queue;
 * the other calls leave an unknown id alone. A queue that has run dry stays in the map until
 * destory is called for its id.
 */
#include "framework/tasks/ActionTaskService.h"

#include "platform/core/Statics.h"

ActionTaskService& ActionTaskService::Instance() {
  if (!s_instance) {
    s_instance = std::make_unique<ActionTaskService>();
    core::Statics::onReset([] { s_instance.reset(); });
  }
  return *s_instance;
}

void ActionTaskService::addTask(const std::shared_ptr<TaskBase>& t) {
  if (!t || t->id == "default") return;
  auto& queue = actionTask[t->id];
  if (!queue) queue = std::make_shared<TaskServer>();
  // The queue may be forgotten while this call runs the task.
  auto hold = queue;
  hold->addTask(t);
}

void ActionTaskService::removeTask(const std::shared_ptr<TaskBase>& t) {
  if (!t) return;
  auto it = actionTask.find(t->id);
  if (it != actionTask.end()) it->second->removeTask(t);
}

int ActionTaskService::getTaskLength(const std::string& id) const {
  auto it = actionTask.find(id);
  return it == actionTask.end() ? 0 : it->second->getTaskLength();
}

void ActionTaskService::destory(const std::shared_ptr<TaskBase>& t) {
  if (t) destory(t->id);
}

void ActionTaskService::destory(const std::string& id) {
  auto it = actionTask.find(id);
  if (it == actionTask.end()) return;
  // Drops waiting tasks only; a running one is not stopped. A later addTask with this id makes a
  // new queue that does not wait for it.
  it->second->destory();
  actionTask.erase(it);
}
