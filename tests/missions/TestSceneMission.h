#pragma once
// TestSceneMission: a concrete scene mission for tests. It plays the games
// it is given, with a TestBattleMode for every type it is told to play (no
// mode for the others, so those are left out at load), loads only the five
// base packages, and places each game's monster at the stop's first spawn
// place (facing its first spawn angle), connecting the mode with progress.
//
// `modes` keeps every mode it made for play (CreateGameMode calls at load
// that only ask whether a game has a mode are counted in `modeChecks`);
// `onModeMade` may adjust a new mode (targets, delays) before it is used.
// The protected operations the tests drive directly are made public here.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "missions/TestBattleMode.h"
#include "missions/core/GameItem.h"
#include "missions/core/SceneCardMission.h"
#include "world/vehicle/Vehicle.h"

class TestSceneMission : public SceneCardMission {
 public:
  TestSceneMission(std::string sceneName, std::string pathName, std::vector<std::shared_ptr<GameItem>> gameList,
                   std::set<GameType> played)
      : SceneCardMission(std::move(sceneName), std::move(pathName)), m_played(std::move(played)) {
    games = std::move(gameList);
  }

  std::vector<std::shared_ptr<TestBattleMode>> modes;        // made for play, in order
  std::function<void(TestBattleMode&)> onModeMade;          // adjusts each new mode; may be unset
  int modeChecks = 0;                                       // CreateGameMode calls before the first start
  int inits = 0;                                            // InitGameMode calls

  std::shared_ptr<GameMode> CreateGameMode() override {
    std::shared_ptr<GameItem> game = GetCurrentGame();
    if (!game || !m_played.contains(game->game)) return nullptr;
    auto mode = std::make_shared<TestBattleMode>(1, game->game);
    if (!vehicle) {
      ++modeChecks;
      return mode;
    }
    if (onModeMade) onModeMade(*mode);
    modes.push_back(mode);
    return mode;
  }

  /// The newest mode made for play, or none.
  TestBattleMode* lastMode() const { return modes.empty() ? nullptr : modes.back().get(); }

  using SceneCardMission::ConnectGameMode;
  using SceneCardMission::GetEncounterLine;
  using SceneCardMission::GetTriggerDistance;
  using SceneCardMission::LoadNextAsset;
  using SceneCardMission::OnAssetProgress;
  using SceneCardMission::OnGameEnd;
  using SceneCardMission::OnLoadFailed;
  using SceneCardMission::OnPathBundleLoaded;
  using SceneCardMission::ReportProgress;
  using SceneCardMission::ShowLoadingProgress;
  using SceneCardMission::StartFakeProgress;
  using SceneCardMission::StopFakeProgress;

 protected:
  void BuildAssetList() override { AddBaseAssets(); }

  void InitGameMode() override {
    ++inits;
    auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get());
    Vehicle* car = vehicle.get();
    if (!battle || !car) return;
    const std::vector<glm::vec3> places = car->spawnPositions();
    const std::vector<glm::vec3> angles = car->spawnEulerAngles();
    glm::vec3 position = places.empty() ? glm::vec3(0.0f) : places.front();
    glm::quat rotation = angles.empty() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : glm::quat(glm::radians(angles.front()));
    battle->Init(car, GetCurrentGame(), IsLastGame(), position, rotation);
    ConnectGameMode(true);
  }

 private:
  std::set<GameType> m_played;
};
