#include "world/GameScenes.h"

#include "framework/startup/MainMgr.h"
#include "framework/startup/StartupMgr.h"
#include "missions/core/CourseMgr.h"
#include "missions/core/MissionTable.h"
#include "platform/engine/Engine.h"
#include "world/SceneName.h"

void GameScenes::Register() {
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  scenes.registerScene(
      sceneNameText(SceneName::Startup), [] { engine::createObject("StartupMgr").addComponent<StartupMgr>(); },
      LoadFrames);
  scenes.registerScene(sceneNameText(SceneName::Login), [] {}, LoadFrames);
  scenes.registerScene(
      sceneNameText(SceneName::Main), [] { engine::createObject("MainMgr").addComponent<MainMgr>(); }, LoadFrames);
  scenes.registerScene(
      sceneNameText(SceneName::Course), [] { engine::createObject("CourseMgr").addComponent<CourseMgr>(); },
      LoadFrames);
  scenes.registerScene(sceneNameText(SceneName::MagicCard), [] {}, LoadFrames);
  // The Course scene's manager finds the mission of each card kind here.
  MissionTable::RegisterMissions();
}
