#pragma once
// SceneCardMission: the mission of every card played in a 3D card scene
// (word, phrase, translation and ability cards). It loads the scene and
// its packages one after another on a weighted loading bar, puts the
// vehicle with the child's avatar on the scene's road, drives from one
// game point (a key point) to the next, has the encounter line spoken
// while the game is set up, starts the mode 0.5 s after arrival, takes
// lives and fails the mission at 0, and completes it after the last game.
// The concrete missions add their packages, build the games and place
// each game's actors.
//
// Every timer the mission starts is in `timers`: paused, resumed and
// cancelled together, cancelled by StartMission and by Unload, and each
// holds the mission weakly. A load that fails in any way (a package, a
// scene the package lacks, a path package without a road, an avatar or
// vehicle package whose first asset is no object, a vehicle without its
// Vehicle) ends in OnLoadFailed. Load first leaves out the games that get
// no mode (logged); a card left without games fails its load.
//
// Continuations on the vehicle (the opening glide, the drive, the return
// to the third-person view) and the timers are tied to one start: a retry
// or an unload makes the earlier ones do nothing. An Unload while the card
// scene is still on its way lets the scene arrive, unloads it and only
// then calls back.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/ObjectArray.h"
#include "missions/core/CardMission.h"
#include "missions/core/MissionAsset.h"
#include "platform/core/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "world/path/QzPathVo.h"

namespace engine {
class ContentPackage;
class SceneObject;
}
namespace Tools {
class SimpleTask;
}
class Vehicle;

class SceneCardMission : public CardMission {
 public:
  static constexpr float monsterLead = 8.0f;   // how far beyond the vehicle's target a word monster stands
  static constexpr const char* FirstEncounterLine = "Dialogs/前方发现破坏兽！快用咕咕秘术消灭它！";

  ~SceneCardMission() override;

  std::string sceneName;                              // from the card's content
  std::string pathName;
  float pathSpeed = 10.0f;                            // world units per second, set by the path
  core::WeakRef<Vehicle> vehicle;                     // set by the first start
  core::WeakRef<engine::SceneObject> vehicleObject;
  core::WeakRef<engine::SceneObject> avatarObject;
  core::WeakRef<engine::SceneObject> cameraObject;    // "MainCamera", made by Load
  std::optional<QzPath::QzPathVo> path;               // a copy of the road
  std::vector<Timer::Ptr> timers;
  std::vector<MissionAsset> assets;                   // in load order
  float loadedWeight = 0.0f;                          // percent of the bar earned by finished packages

  void Load() override;
  void Unload(std::function<void()> onUnloaded) override;
  void StartMission(bool isFirstStart) override;
  void Pause() override;
  void Resume() override;
  bool LoseLife(int damage, float delay) override;

 protected:
  SceneCardMission(std::string sceneName, std::string pathName);

  /// Places the current game's actors, calls the mode's Init and connects its callbacks (ConnectGameMode).
  virtual void InitGameMode() = 0;
  virtual void BuildAssetList() = 0;                  // AddBaseAssets, then the mission's own
  /// StopFakeProgress, panel hidden, "loadCardSceneCompleted".
  virtual void OnAllAssetsLoaded();

  /// The five assets every scene mission starts with: scene, path, default avatar, user avatar, vehicle.
  void AddBaseAssets();
  /// Registers a game-time timer in `timers` whose action runs only while the mission lives.
  Timer::Ptr AddTimer(float seconds, std::function<void()> action);
  /// Leaves out (and logs) every game CreateGameMode gives no mode; Load runs it before anything loads.
  void DropGamesWithoutMode();
  /// A progress report of `asset` while it loads: the bar at loadedWeight + share x progress x 100.
  void OnAssetProgress(const MissionAsset& asset, float progress, float netSpeed);

  std::string GetSceneBundlePath() const;             // "cardscene/{sceneName}.ab"
  std::string GetPathBundlePath() const;              // "qzpath/{pathName}.ab"
  std::string GetDefaultAvatarBundlePath() const;     // "avatar/toonkid.ab"
  std::string GetUserAvatarBundlePath() const;        // "avatar/{head_md5}.ab"
  std::string GetVehicleBundlePath() const;           // "vehicle/allex_alligator.ab"
  bool IsLastGame() const { return gameIndex == static_cast<int>(games.size()); }
  std::string GetEncounterLine() const;               // game 1: FirstEncounterLine; later the mode's
  float GetTriggerDistance() const;                   // UTF-16 length of the line x pathSpeed x 0.3

  void LoadNextAsset();
  /// Stores `package` in the first asset still without one (the one just loaded).
  void StoreBundle(std::shared_ptr<engine::ContentPackage> package);
  void OnSceneBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  void OnPathBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  void OnDefaultAvatarBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  void OnUserAvatarBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  void OnVehicleBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  /// An object of the package's first asset, which must be a template; none (logged) otherwise.
  engine::SceneObject* InstantiateFirst(const engine::ContentPackage& package, const char* what);

  void DriveToNextGame();
  void PrepareGame();
  void OnArriveGamePoint();
  void OnDriveProgress(float fraction);               // ReportProgress(0.3 x fraction)
  void StartCurrentGame();
  void OnGameEnd(int failCount) override;             // the game's end; ConnectGameMode passes only the current mode's
  void PauseTimers();
  void ResumeTimers();
  void CancelTimers();
  void OnSpeechReady();                               // IMonsterTip of the running mode

 private:
  using Step = void (SceneCardMission::*)();
  /// `step` as a callback that runs only while the mission lives, is not unloaded and was not restarted since.
  std::function<void()> Guarded(Step step);
  std::function<void(float)> Guarded(void (SceneCardMission::*step)(float));
  void OnAssetArrived(std::size_t index, std::shared_ptr<engine::ContentPackage> package);
  void OnSpeechReadyEvent(const ObjectArray& args);
  void BeginIntro();                                  // 2 s after the first start: the opening camera glide
  void StartDriving();                                // the glide's end: the first drive and the lives
  void BreakVehicle();
  void RaiseMissionFailed();
  static engine::Routine LoadScene(core::WeakRef<SceneCardMission> self, std::shared_ptr<engine::SceneLoad> load,
                                   std::shared_ptr<engine::ContentPackage> package);
  static engine::Routine UnloadScene(std::shared_ptr<engine::SceneUnload> unload, std::function<void()> onUnloaded);

  std::unique_ptr<Tools::SimpleTask> m_sceneTask;     // the additive scene load or unload
  std::shared_ptr<engine::SceneLoad> m_sceneLoad;     // the card scene's load while it is in flight
  engine::SceneId m_loadedScene = 0;                  // the card scene this mission loaded, if any
  std::function<void()> m_onUnloaded;                 // an Unload's callback waiting for a scene still loading
  int m_startCount = 0;                               // StartMission and Unload calls; stale callbacks see a change
  bool m_listening = false;                           // the speech-ready listener is on the bus
  bool m_failedThisStart = false;                     // "openMissionFailedUI" is on its way for this start
};
