#pragma once
// Plays a UI transition once, without delay, and exits when it completes.
// It also exits when the transition cannot finish (none given, or its
// component disposed or the transition stopped while it plays), so that
// the main queue never waits for an animation that is gone.

#include <memory>

#include "framework/tasks/TaskBase.h"
#include "framework/timers/Timer.h"
#include "platform/gui/Transition.h"

class UIAnimationTask : public TaskBase {
 public:
  explicit UIAnimationTask(gui::Transition* transition);
  void run() override;

 private:
  void finish();

  gui::Transition* m_transition;
  core::WeakRef<gui::UIComponent> m_owner;
  Timer::Ptr m_watch;
  bool m_finished = false;
};
