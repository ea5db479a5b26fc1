#include "world/SceneMgr.h"

void SceneMgr::SwitchScene(SceneName scene, LoadingPanelShowMode mode) {
  loadingPanelShowMode = mode;
  switches.push_back({scene, mode});
}
