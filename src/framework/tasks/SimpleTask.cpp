/*
 * Parks a routine in a shared TaskState until it is started, then lets the services component run
 * it and keeps the handle there. Creating a task also makes sure the services object exists;
 * starting and stopping only look it up, and do nothing once it is gone.
 */
#include "framework/tasks/SimpleTask.h"

#include "platform/core/Statics.h"

namespace Tools {

std::shared_ptr<TaskState> SimpleTaskServices::CreateTask(engine::Routine routine) {
  core::registerResetOnce(s_resetRegistered, [] { singleton.reset(); });
  if (!singleton) {
    engine::SceneObject& object = engine::createObject("SimpleTaskServices");
    object.setSurvivesSceneLoads(true);
    singleton = &object.addComponent<SimpleTaskServices>();
  }
  auto state = std::make_shared<TaskState>();
  state->ienumerator.emplace(std::move(routine));
  return state;
}

void SimpleTaskServices::StartRoutine(TaskState& state) {
  if (!state.ienumerator) return;
  engine::Routine routine = std::move(*state.ienumerator);
  // Moving out of the optional leaves it engaged, so it is emptied by hand; a second start then
  // returns early and the first handle is kept.
  state.ienumerator.reset();
  state.handle = startRoutine(std::move(routine));
}

void SimpleTaskServices::StopRoutine(TaskState& state) { state.handle.stop(); }

SimpleTask::SimpleTask(engine::Routine routine, bool autoStart)
    : m_state(SimpleTaskServices::CreateTask(std::move(routine))) {
  if (autoStart) StartRoutine();
}

void SimpleTask::StartRoutine() {
  if (auto* services = SimpleTaskServices::singleton.get()) services->StartRoutine(*m_state);
}

void SimpleTask::StopRoutine() {
  if (auto* services = SimpleTaskServices::singleton.get()) services->StopRoutine(*m_state);
}

engine::RoutineHandle SimpleTask::handle() const { return m_state->handle; }

}  // namespace Tools
