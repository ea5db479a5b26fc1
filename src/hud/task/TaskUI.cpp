/*
 * Builds the task window with a view but no content, and opens it on the ui layer.
 */
#include "hud/task/TaskUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/task/TaskView.h"

TaskUI::TaskUI() { m_Iview = std::make_unique<TaskView>(this); }

void TaskUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
