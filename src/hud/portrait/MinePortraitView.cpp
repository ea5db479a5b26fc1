/*
 * Turns taps into module changes: closing goes either straight through the modules manager or
 * through a CloseModule task, both with the flag true, while the account and settings handlers run
 * an OpenModule task and do not close this window themselves.
 */
#include "hud/portrait/MinePortraitView.h"

#include <memory>

#include "framework/module/ModuleType.h"
#include "framework/module/ModulesManager.h"
#include "framework/module/OpenModule.h"
#include "hud/portrait/MinePortraitUI.h"
#include "hud/setting/SettingUI.h"
#include "server/account/AccountUI.h"

void MinePortraitView::onCloseClick(gui::EventContext&) { ModulesManager::instence().close<MinePortraitUI>(true); }

void MinePortraitView::onDesignClick(gui::EventContext&) {
  std::make_shared<CloseModule>(ModuleType::of<MinePortraitUI>(), true)->execute();
}

void MinePortraitView::onAccountClick(gui::EventContext&) {
  std::make_shared<OpenModule>(ModuleType::of<AccountUI>())->execute();
}

void MinePortraitView::onSettingClick(gui::EventContext&) {
  std::make_shared<OpenModule>(ModuleType::of<SettingUI>())->execute();
}
