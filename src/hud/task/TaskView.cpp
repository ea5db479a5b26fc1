/*
 * Turns each of the task view's handlers into a module task that is built and executed on the
 * spot: close and back run the same closing of TaskUI, while the other two open a window by its
 * module type.
 */
#include "hud/task/TaskView.h"

#include <memory>

#include "framework/module/ModuleType.h"
#include "framework/module/OpenModule.h"
#include "hud/setting/SettingUI.h"
#include "hud/task/TaskUI.h"
#include "server/account/AccountUI.h"

void TaskView::onCloseClick() { std::make_shared<CloseModule>(ModuleType::of<TaskUI>(), true)->execute(); }

void TaskView::onBackClick() { std::make_shared<CloseModule>(ModuleType::of<TaskUI>(), true)->execute(); }

void TaskView::onAccountClick() { std::make_shared<OpenModule>(ModuleType::of<AccountUI>())->execute(); }

void TaskView::onSettingClick() { std::make_shared<OpenModule>(ModuleType::of<SettingUI>())->execute(); }
