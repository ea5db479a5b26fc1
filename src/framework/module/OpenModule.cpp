/*
 * Passes its module type to ModulesManager, then exits; a null type closes nothing.
 */
#include "framework/module/OpenModule.h"

#include "framework/module/ModulesManager.h"

void OpenModule::run() {
  ModulesManager::instence().open(m_type);
  exit();
}

void CloseModule::run() {
  if (!m_type.isNull()) ModulesManager::instence().close(m_type, m_isdestory);
  exit();
}
