#include "framework/routine/CaptureScreen.h"

#include "framework/routine/RoutineProvide.h"

void CaptureScreen::run() {
  std::weak_ptr<TaskBase> weak = weak_from_this();
  RoutineProvide::Instance().startRoutine(RoutineProvide::CaptureScreen(m_Uri, m_Name, [weak] {
    if (auto task = weak.lock()) task->exit();
  }));
}
