#include "framework/tasks/DelayTask.h"

#include "framework/timers/Timer.h"

void DelayTask::run() {
  // The queue keeps a running task alive; the timer only needs a weak hold.
  std::weak_ptr<DelayTask> weak = std::static_pointer_cast<DelayTask>(shared_from_this());
  m_timer = Timer::Register(static_cast<float>(m_delay) / 1000.0f, [weak] {
    auto self = weak.lock();
    if (!self) return;
    Timer::Cancel(self->m_timer);
    self->m_timer.reset();
    self->exit();
  });
}
