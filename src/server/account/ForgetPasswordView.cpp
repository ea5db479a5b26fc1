/*
 * Closes the module by its window type, which destroys this view too.
 */
#include "server/account/ForgetPasswordView.h"

#include "framework/module/ModulesManager.h"
#include "server/account/ForgetPasswordUI.h"

void ForgetPasswordView::onBackClick() { ModulesManager::instence().close<ForgetPasswordUI>(true); }
