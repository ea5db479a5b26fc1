#include "framework/tasks/TaskCallBack.h"

void TaskCallBack::run() {
  auto self = weak_from_this().lock();   // exit() may release the last queue reference
  exit();
  if (m_action) m_action();
}
