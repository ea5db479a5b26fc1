/*
 * Opens MapUI through the shared module manager on start.
 */
#include "framework/startup/MainMgr.h"

#include "framework/module/ModulesManager.h"
#include "world/map/MapUI.h"

void MainMgr::onStart() { ModulesManager::instence().open<MapUI>(); }
