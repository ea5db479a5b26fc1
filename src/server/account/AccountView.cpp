/*
 * Turns the back action into a close task that is run at once.
 */
#include "server/account/AccountView.h"

#include <memory>

#include "framework/module/ModuleType.h"
#include "framework/module/OpenModule.h"
#include "server/account/AccountUI.h"

void AccountView::onBackClick() { std::make_shared<CloseModule>(ModuleType::of<AccountUI>(), true)->execute(); }
