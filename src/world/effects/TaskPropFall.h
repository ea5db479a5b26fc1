#pragma once
// The card (or prop) gain as a step of the main task queue: when its turn
// comes, "得卡片" of "ViewCom" appears on the top layer at the start with
// its "Num" text showing the number, the sound "Effects/hdkp" plays, and
// the card drops to the end in 2 s (expo-out, game time: it stands still
// while the card screen is paused). At arrival the callback runs, the card
// leaves the top layer and is disposed, and only then the task exits, so a
// drop queued behind it waits until this one has landed.
//
// The caller keeps no reference: the queue holds the task until its run,
// and the run holds it (core::KeepAlive) until its exit.
//
//   std::make_shared<TaskPropFall>(from, target, 1, [] { ... })->start();

#include <functional>
#include <glm/vec2.hpp>

#include "framework/tasks/TaskBase.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_DeKaPian.h"

class TaskPropFall : public TaskBase {
 public:
  /// Points in UI root coordinates; num is the number shown; the callback may be empty.
  TaskPropFall(glm::vec2 start, glm::vec2 end, int num, std::function<void()> callback);
  /// Shows the card, plays the sound and drops it; exits at arrival. Without the item the drop's time still
  /// passes, so the callback runs and the queue goes on.
  void run() override;

  glm::vec2 m_start;
  glm::vec2 m_end;
  core::WeakRef<ViewCom::UI_DeKaPian> m_prop;   // until the task disposes it
  std::function<void()> m_callback;
  int m_num;                                     // the number shown in "Num"

 private:
  void End();

  core::KeepAlive::Id m_held = 0;
};
