#include "world/GameScenes.h"

#include <nlohmann/json.hpp>

#include "exercises/magiccard/CardMonsterComponents.h"
#include "exercises/magiccard/CardMoveMono3.h"
#include "exercises/magiccard/MagicCardMgr.h"
#include "framework/startup/MainMgr.h"
#include "framework/startup/StartupMgr.h"
#include "missions/core/CourseMgr.h"
#include "missions/core/MissionTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PoseMath.h"
#include "world/SceneName.h"
#include "world/spawn/ObjectTemplate.h"

namespace {

// The magic-card stages: the word camera looks along +Z from 5 units behind the origin, so the monster roams
// in front of it; the phrase camera faces the speaker. Only the word camera is on until a card is scanned.
void BuildMagicCardScene() {
  engine::SceneObject& wordCamera = engine::createObject("cam_word");
  engine::Camera& camWord = wordCamera.addComponent<engine::Camera>();
  wordCamera.transform().setPosition({0.0f, 2.0f, -5.0f});
  wordCamera.transform().setEulerAngles({10.0f, 0.0f, 0.0f});

  engine::SceneObject& phraseCamera = engine::createObject("cam_phrase");
  engine::Camera& camPhrase = phraseCamera.addComponent<engine::Camera>();
  phraseCamera.transform().setPosition({0.0f, 1.5f, -4.0f});
  phraseCamera.setActive(false);

  // The card monster carries its word on the quick-game HUD; it hides itself until a game spawns it.
  CardMonsterComponents::Register();
  const ObjectTemplate monsterTemplate = ObjectTemplate::of(nlohmann::json{
      {"name", "CardMonster"},
      {"layer", "Animal"},
      {"collider", {{"box", {{"center", {0, 1, 0}}, {"size", {1.6, 2, 1.2}}}}}},
      {"components", nlohmann::json::array({{{"type", "CardMoveMono3"},
                                             {"localFirePosition", {0, 1.0, 0.8}},
                                             {"localGetHitPosition", {-0.8, 2.0, 0}},
                                             {"deathSound", "Sounds/Effects/card_monster_death"},
                                             {"maxRoamTime", 10},
                                             {"maxDashTime", 2}}})}});
  engine::SceneObject* monsterObject = monsterTemplate.instantiate({0.0f, 0.0f, 4.0f}, engine::quatFromEuler({0, 180, 0}));

  // The speaker of the phrase stage: the HUD sets its "talk" while the model sentence plays.
  engine::SceneObject& speaker = engine::createObject("Speaker");
  speaker.transform().setPosition({0.0f, 0.0f, 0.0f});
  speaker.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
  speaker.addComponent<engine::Animator>();

  MagicCardMgr& manager = engine::createObject("MagicCardMgr").addComponent<MagicCardMgr>();
  manager.cam_word = &camWord;
  manager.cam_phrase = &camPhrase;
  manager.wordMonster = monsterObject ? monsterObject->getComponent<CardMoveMono3>() : nullptr;
  manager.phraseNPC = &speaker;
}

}  // namespace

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
  scenes.registerScene(sceneNameText(SceneName::MagicCard), BuildMagicCardScene, LoadFrames);
  // The Course scene's manager finds the mission of each card kind here.
  MissionTable::RegisterMissions();
}
