#pragma once
// A step routine run on a component of its own: the services object
// "SimpleTaskServices", kept across scene loads, so the routine lives on
// across scene loads too. See engine/Routine.h for what a routine awaits.

#include <memory>
#include <optional>

#include "platform/core/Object.h"
#include "platform/engine/Engine.h"

namespace Tools {

/// A routine and, once started, the engine's handle of it.
struct TaskState {
  std::optional<engine::Routine> ienumerator;
  engine::RoutineHandle handle;
};

class SimpleTaskServices : public engine::Component {
 public:
  static inline core::WeakRef<SimpleTaskServices> singleton;

  static std::shared_ptr<TaskState> CreateTask(engine::Routine routine);   // makes the services on first use
  void StartRoutine(TaskState& state);                                     // runs the first step now
  void StopRoutine(TaskState& state);

 private:
  static inline bool s_resetRegistered = false;
};

class SimpleTask {
 public:
  explicit SimpleTask(engine::Routine routine, bool autoStart = true);

  void StartRoutine();                   // starts it (once)
  void StopRoutine();                    // when the services still exist
  engine::RoutineHandle handle() const;  // for callers that wait for the routine's end

 private:
  std::shared_ptr<TaskState> m_state;
};

}  // namespace Tools
