/*
 * Plays a card whose games lie along a road: it loads the scene, road, avatars and vehicle, drives
 * from game to game and takes it all down again. Loading is a chain: LoadNextAsset requests the
 * first entry without a bundle, that entry's handler stores the bundle and calls LoadNextAsset
 * again, until OnAllAssetsLoaded raises the completed event. StartMission needs the loaded
 * vehicle; a game then runs through DriveToNextGame, PrepareGame, OnArriveGamePoint,
 * StartCurrentGame and OnGameEnd, which raises gameIndex and drives on or completes. Callbacks may
 * come late, so they hold the mission weakly and check m_unloaded, and the steps of one start also
 * check m_startCount. Unload may come during loading or play and calls back once the scene is
 * gone.
 */
#include "missions/core/SceneCardMission.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include <glm/glm.hpp>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "framework/tasks/SimpleTask.h"
#include "framework/ui/LoadingManager.h"
#include "missions/core/BattleGameMode.h"
#include "missions/core/IMonsterTip.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "server/api/UserInfo.h"
#include "server/services/EncryptDefine.h"
#include "world/dialogue/Dialogue.h"
#include "world/vehicle/Vehicle.h"
#include "world/vehicle/VehicleComponents.h"

namespace {

constexpr const char* kCameraName = "MainCamera";
constexpr float kCameraFarClip = 300.0f;
// Compared with >= in LoadScene; lying just under the waiting value, it still lets the scene go
// when the reported progress is rounded slightly below 0.9.
constexpr float kActivationProgress = 0.899f;   // a held-back scene load waits at 0.9
constexpr float kFirstStartWait = 2.0f;
constexpr float kGameStartDelay = 0.5f;
constexpr float kSpeedPerLength = 0.035f;
constexpr float kMinPathSpeed = 10.0f;
constexpr float kMaxPathSpeed = 15.0f;
constexpr float kSecondsPerCharacter = 0.3f;     // the encounter line is spoken while this much road goes by
constexpr float kApproachMargin = 20.0f;         // the stop is at least this far beyond the trigger distance
constexpr float kDriveShare = 0.3f;              // of a game's progress, the drive's part
constexpr float kMaxSpawnGap = 10.0f;            // a key point's monster and prop places belong together

// For log lines. The switch has no default, so a value outside the listed kinds falls out of it
// and reads "Unknown".
const char* gameTypeName(GameType type) {
  switch (type) {
    case GameType::AbilityWordDirectRead: return "AbilityWordDirectRead";
    case GameType::AbilityPhraseDirectRead: return "AbilityPhraseDirectRead";
    case GameType::AbilityWordTranslateRead: return "AbilityWordTranslateRead";
    case GameType::AbilityPhraseTranslateRead: return "AbilityPhraseTranslateRead";
    case GameType::WordFollowRead: return "WordFollowRead";
    case GameType::WordDirectRead: return "WordDirectRead";
    case GameType::WordReviewRead: return "WordReviewRead";
    case GameType::WordFillBlank: return "WordFillBlank";
    case GameType::WordFillBlankWithTeleprompter: return "WordFillBlankWithTeleprompter";
    case GameType::PhraseFollowRead: return "PhraseFollowRead";
    case GameType::PhraseDirectRead: return "PhraseDirectRead";
    case GameType::PhraseTranslateRead: return "PhraseTranslateRead";
    case GameType::PhraseReviewRead: return "PhraseReviewRead";
    case GameType::TranslationPhrase: return "TranslationPhrase";
    case GameType::TranslationWord: return "TranslationWord";
    case GameType::CoursewareFollowRead: return "CoursewareFollowRead";
    case GameType::CoursewareDirectRead: return "CoursewareDirectRead";
    case GameType::CoursewareRolePlay: return "CoursewareRolePlay";
    case GameType::CoursewareRecite: return "CoursewareRecite";
  }
  return "Unknown";
}

// UTF-16 code units of UTF-8 text: one per character, two beyond U+FFFF.
int utf16Length(const std::string& text) {
  // Only lead bytes count. A letter, a euro sign and an emoji take 1 + 3 + 4 = 8 bytes and give 1
  // + 1 + 2 = 4 units.
  int units = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) == 0x80) continue;   // a continuation byte
    units += (byte >= 0xF0) ? 2 : 1;
  }
  return units;
}

// snprintf cuts the text at the buffer's end, so huge coordinates give a shortened line and no
// overrun.
std::string pointText(glm::vec3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

// An object already on its way out can still be reached through a reference; it must be neither
// handed to the vehicle nor destroyed a second time.
bool usable(engine::SceneObject* object) { return object && !object->isDestroying(); }

}  // namespace

// sceneName serves twice: it makes the bundle path, and it is the name the scene must have inside
// that bundle.
SceneCardMission::SceneCardMission(std::string sceneName, std::string pathName)
    : sceneName(std::move(sceneName)), pathName(std::move(pathName)) {}

// The bus skips the speech listener once the mission is gone; a scene
// routine still running finishes on its own (see LoadScene).
SceneCardMission::~SceneCardMission() { CancelTimers(); }

// ---- loading ----------------------------------------------------------------

void SceneCardMission::Load() {
  // Vehicle templates name their component kinds.
  VehicleComponents::Register();
  loadedWeight = 0.0f;
  // Done before anything is created or requested, so a card left with no game fails without a
  // camera, a listener or a download to clear up.
  DropGamesWithoutMode();
  if (games.empty()) {
    core::Log::error("[SceneCardMission] the card has no game to play");
    OnLoadFailed();
    return;
  }

  engine::SceneObject& camera = engine::createObject(kCameraName);
  camera.setTag(kCameraName);
  camera.addComponent<engine::Camera>().setFarClipPlane(kCameraFarClip);
  cameraObject = &camera;

  BuildAssetList();
  // The numeric value of an asset's kind is its weight in the progress bar. Weights of 10, 30 and
  // 60 would give shares of 0.1, 0.3 and 0.6; the shares add up to 1, and a total of zero gives
  // zero shares instead of a division by zero.
  float total = 0.0f;
  for (const MissionAsset& asset : assets) total += static_cast<float>(asset.kind);
  for (MissionAsset& asset : assets) asset.share = total > 0.0f ? static_cast<float>(asset.kind) / total : 0.0f;

  EventMgr::Instance().AddEventListener(EventDefine::IFLYTEK_INIT_COMPLETE,
                                        EventMgr::Listener::bind(this, &SceneCardMission::OnSpeechReadyEvent),
                                        EventSource::Course);
  // Load can return before it listens, so Unload removes the listener only when this is set.
  m_listening = true;
  // The floor runs before the first request: a request refused at once fails the load, which stops it.
  StartFakeProgress();
  LoadNextAsset();
}

// Tries CreateGameMode once per game and keeps only the games that yield a mode; the mode made
// here is not stored, DriveToNextGame makes the one that is played. Of three games with no mode
// for the second, the first and third stay, and the third is then played as game 2.
void SceneCardMission::DropGamesWithoutMode() {
  const int current = gameIndex;
  std::vector<std::shared_ptr<GameItem>> kept;
  for (std::size_t i = 0; i < games.size(); ++i) {
    // CreateGameMode takes no argument and works on the current game, so the 1-based gameIndex is
    // moved along for each try. The full list stays in place until the loop ends, or index and
    // game would no longer match.
    gameIndex = static_cast<int>(i) + 1;
    if (!games[i]) {
      core::Log::error(core::format("[SceneCardMission] game {0} is empty and is left out", gameIndex));
      continue;
    }
    if (CreateGameMode()) {
      kept.push_back(games[i]);
      continue;
    }
    core::Log::error(core::format("[SceneCardMission] game {0} ({1}) has no mode and is left out", gameIndex,
                                  gameTypeName(games[i]->game)));
  }
  games = std::move(kept);
  // The tries moved the index; the caller gets back the value it had.
  gameIndex = current;
}

// The order of the entries is the load order. The scene comes first, so it is in and active before
// the avatar and vehicle objects are built.
void SceneCardMission::AddBaseAssets() {
  core::WeakRef<SceneCardMission> self(this);
  // Wraps a member function so that the list, which the mission itself holds, keeps no strong
  // reference to the mission.
  auto handler = [self](void (SceneCardMission::*method)(std::shared_ptr<engine::ContentPackage>)) {
    return [self, method](std::shared_ptr<engine::ContentPackage> package) {
      if (SceneCardMission* mission = self.get()) (mission->*method)(std::move(package));
    };
  };
  assets.emplace_back(MissionAssetKind::Scene, GetSceneBundlePath(), EncryptDefine::cardScene,
                      handler(&SceneCardMission::OnSceneBundleLoaded));
  assets.emplace_back(MissionAssetKind::Path, GetPathBundlePath(), EncryptDefine::qzpath,
                      handler(&SceneCardMission::OnPathBundleLoaded));
  assets.emplace_back(MissionAssetKind::DefaultAvatar, GetDefaultAvatarBundlePath(), EncryptDefine::avatar,
                      handler(&SceneCardMission::OnDefaultAvatarBundleLoaded));
  assets.emplace_back(MissionAssetKind::UserAvatar, GetUserAvatarBundlePath(), EncryptDefine::avatar,
                      handler(&SceneCardMission::OnUserAvatarBundleLoaded));
  assets.emplace_back(MissionAssetKind::Vehicle, GetVehicleBundlePath(), EncryptDefine::vehicle,
                      handler(&SceneCardMission::OnVehicleBundleLoaded));
}

std::string SceneCardMission::GetSceneBundlePath() const { return core::format("cardscene/{0}.ab", sceneName); }
std::string SceneCardMission::GetPathBundlePath() const { return core::format("qzpath/{0}.ab", pathName); }
std::string SceneCardMission::GetDefaultAvatarBundlePath() const { return "avatar/toonkid.ab"; }
std::string SceneCardMission::GetVehicleBundlePath() const { return "vehicle/allex_alligator.ab"; }

std::string SceneCardMission::GetUserAvatarBundlePath() const {
  // Nobody signed in, or an account without a figure: the shared one. The
  // loader checks whatever the server sent.
  const auto& user = UserInfo::myUserData();
  if (!user || user->head_md5.empty()) return GetDefaultAvatarBundlePath();
  return core::format("avatar/{0}.ab", user->head_md5);
}

// Requests one asset at a time. An entry counts as loaded once its bundle is set, so a handler
// must store the bundle before it calls this again, or the same asset would be requested once
// more.
void SceneCardMission::LoadNextAsset() {
  if (m_unloaded) return;
  auto next = std::find_if(assets.begin(), assets.end(), [](const MissionAsset& a) { return !a.bundle; });
  if (next == assets.end()) {
    OnAllAssetsLoaded();
    return;
  }
  // The callbacks carry the index and not the iterator: the list may change or be cleared before
  // they run, and an index can be checked against its size.
  const std::size_t index = static_cast<std::size_t>(next - assets.begin());
  core::WeakRef<SceneCardMission> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      next->bundlePath, next->save, next->scrambled,
      [self, index](std::shared_ptr<engine::ContentPackage> package) {
        SceneCardMission* mission = self.get();
        if (!mission || mission->m_unloaded) {
          // Nobody will release what arrives after the mission let go.
          if (package) package->unload(true);
          return;
        }
        mission->OnAssetArrived(index, std::move(package));
      },
      [self, index](float progress, float netSpeed) {
        SceneCardMission* mission = self.get();
        if (!mission || mission->m_unloaded || index >= mission->assets.size()) return;
        mission->OnAssetProgress(mission->assets[index], progress, netSpeed);
      });
}

void SceneCardMission::OnAssetProgress(const MissionAsset& asset, float progress, float netSpeed) {
  // With 40 already loaded, an asset of share 0.2 that is half in shows 40 + 0.2 * 0.5 * 100 = 50.
  ShowLoadingProgress(loadedWeight + asset.share * progress * 100.0f, netSpeed);
}

void SceneCardMission::OnAssetArrived(std::size_t index, std::shared_ptr<engine::ContentPackage> package) {
  if (index >= assets.size()) return;
  if (!package) {
    core::Log::error(core::format("[SceneCardMission] {0} did not load", assets[index].bundlePath));
    OnLoadFailed();
    return;
  }
  loadedWeight += assets[index].share * 100.0f;
  // A copy: the handler may change the list.
  auto handler = assets[index].onLoaded;
  // An entry with a handler leaves the rest to it: the handler stores the bundle and then either
  // goes on with the chain or calls OnLoadFailed. Without a handler both steps are done here.
  if (handler) {
    handler(std::move(package));
    return;
  }
  StoreBundle(std::move(package));
  LoadNextAsset();
}

// The first empty entry is the one just requested, because requests run one after another in list
// order. Two requests at once would break this match.
void SceneCardMission::StoreBundle(std::shared_ptr<engine::ContentPackage> package) {
  auto empty = std::find_if(assets.begin(), assets.end(), [](const MissionAsset& a) { return !a.bundle; });
  if (empty != assets.end()) empty->bundle = std::move(package);
}

void SceneCardMission::OnSceneBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  // Stored before the checks, so that Unload finds and releases the package even when the load
  // fails below.
  StoreBundle(package);
  const engine::ContentAsset* scene = package->find(sceneName);
  if (!scene || scene->type != engine::ContentAssetType::Scene) {
    core::Log::error(core::format("[SceneCardMission] {0} holds no scene named {1}", GetSceneBundlePath(), sceneName));
    OnLoadFailed();
    return;
  }
  // The scene's builder holds the package only weakly; the LoadScene routine holds it strongly for
  // as long as the load runs. If it is gone when the builder runs, the builder throws.
  std::weak_ptr<engine::ContentPackage> from = package;
  const std::string name = sceneName;
  m_sceneLoad = engine::Engine::current().scenes().loadSceneAdditiveAsync(
      sceneName,
      [from, name] {
        std::shared_ptr<engine::ContentPackage> source = from.lock();
        if (!source || !TemplateInstance::InstantiateScene(*source, name))
          throw std::runtime_error("the card scene " + name + " cannot be built");
      },
      false);
  // Activation starts held back (the false above), so the scene cannot finish until LoadScene
  // allows it.
  m_sceneTask = std::make_unique<Tools::SimpleTask>(
      LoadScene(core::WeakRef<SceneCardMission>(this), m_sceneLoad, std::move(package)), true);
}

// Static, with its arguments taken by value: the routine can outlive the mission and still finish
// the load and release the package. The mission is looked up anew after each wait, since it may
// have gone or been unloaded in the meantime.
engine::Routine SceneCardMission::LoadScene(core::WeakRef<SceneCardMission> self,
                                            std::shared_ptr<engine::SceneLoad> load,
                                            std::shared_ptr<engine::ContentPackage> package) {
  while (!load->isDone()) {
    SceneCardMission* mission = self.get();
    if (!mission || mission->m_unloaded) break;
    if (load->progress() >= kActivationProgress) load->allowSceneActivation(true);
    co_await engine::nextFrame();
  }
  // The loop ends either because the load is done or because the mission let go, so both must be
  // told apart here.
  SceneCardMission* mission = self.get();
  if (!mission || mission->m_unloaded) {
    // Unloaded while the scene was on its way: it must still arrive (a held
    // load would hold back every later one), and then go again, before the
    // package its builder reads and before the Unload's callback.
    load->allowSceneActivation(true);
    while (!load->isDone()) co_await engine::nextFrame();
    if (!load->failed()) {
      auto unload = engine::Engine::current().scenes().unloadSceneAsync(load->scene());
      while (!unload->isDone()) co_await engine::nextFrame();
    }
    package->unload(true);
    // The mission may still be held after its Unload, which then left its callback here. The
    // callback is moved out and the member cleared before the call, so it runs once and finds no
    // load in flight.
    if (SceneCardMission* owner = self.get()) {
      owner->m_sceneLoad.reset();
      std::function<void()> onUnloaded = std::move(owner->m_onUnloaded);
      owner->m_onUnloaded = nullptr;
      if (onUnloaded) onUnloaded();
    }
    co_return;
  }
  // From here on the scene is no longer in flight: a later Unload releases the package itself and
  // unloads the scene by m_loadedScene.
  mission->m_sceneLoad.reset();
  if (load->failed()) {
    core::Log::error(core::format("[SceneCardMission] the scene {0} did not load", mission->sceneName));
    mission->OnLoadFailed();
    co_return;
  }
  mission->m_loadedScene = load->scene();
  // Made active before the chain goes on to the road, the avatars and the vehicle.
  engine::Engine::current().scenes().setActiveScene(load->scene());
  mission->LoadNextAsset();
}

void SceneCardMission::OnPathBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  std::shared_ptr<QzPath::QzPathVo> road = QzPath::QzPathVo::FromPackage(*package);
  if (!road) {
    core::Log::error(core::format("[SceneCardMission] {0} holds no road", GetPathBundlePath()));
    OnLoadFailed();
    return;
  }
  // The mission keeps its own copy of the road, so StartMission can use it without the package.
  path = *road;
  // A longer road is driven faster, within limits: a length of 200 gives 7 and is raised to 10,
  // 400 gives 14 and stays, 500 gives 17.5 and is cut to 15.
  const float defaultSpeed = path->length * kSpeedPerLength;
  pathSpeed = std::clamp(defaultSpeed, kMinPathSpeed, kMaxPathSpeed);
  int keyPoints = 0;
  for (const QzPath::WayPoint& point : path->points)
    if (point.isKeyPoint) ++keyPoints;
  core::Log::info(core::format("[Path] Length: {0}, ClampSpeed/DefaultSpeed: {1}/{2}, KeyPointCount: {3}",
                               path->length, pathSpeed, defaultSpeed, keyPoints));
  // Bad spawn data is the content's fault and only logged: the games place what they find.
  for (std::size_t i = 0; i < path->points.size(); ++i) {
    const QzPath::WayPoint& point = path->points[i];
    if (!point.isKeyPoint) continue;
    // A key point needs exactly two places, each with its angles. The check also guards the reads
    // of elements 0 and 1 below.
    if (point.spawnPositions.size() != 2 || point.spawnEulerAngles.size() != 2) {
      core::Log::error(core::format("[keypoint id:{0}] spawndata is invalid. positions count:{1}, eulerAngles count:{2}",
                                    i, point.spawnPositions.size(), point.spawnEulerAngles.size()));
      continue;
    }
    const float gap = glm::distance(point.spawnPositions[0], point.spawnPositions[1]);
    if (gap > kMaxSpawnGap)
      core::Log::error(core::format("[keypoint id:{0}] monster and mushroom distance is far. distance:{1}, p1:{2}, p2:{3}",
                                    i, gap, pointText(point.spawnPositions[0]), pointText(point.spawnPositions[1])));
  }
  LoadNextAsset();
}

// Builds the object from the package's first asset, whatever its name. On failure it logs and
// returns null; calling OnLoadFailed is left to the handler.
engine::SceneObject* SceneCardMission::InstantiateFirst(const engine::ContentPackage& package, const char* what) {
  const auto& list = package.assets();
  if (list.empty() || list.front().type != engine::ContentAssetType::Template) {
    core::Log::error(core::format("[SceneCardMission] the {0} package's first asset is no object", what));
    return nullptr;
  }
  engine::SceneObject* object = TemplateInstance::Instantiate(package, list.front().name);
  if (!object) core::Log::error(core::format("[SceneCardMission] the {0} cannot be built", what));
  return object;
}

void SceneCardMission::OnDefaultAvatarBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  // Nothing is made from it here, but it stands in for a missing figure and must be one.
  const auto& list = package->assets();
  if (list.empty() || list.front().type != engine::ContentAssetType::Template) {
    core::Log::error("[SceneCardMission] the default avatar package's first asset is no object");
    OnLoadFailed();
    return;
  }
  LoadNextAsset();
}

void SceneCardMission::OnUserAvatarBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  engine::SceneObject* avatar = InstantiateFirst(*package, "avatar");
  if (!avatar) {
    OnLoadFailed();
    return;
  }
  avatarObject = avatar;
  LoadNextAsset();
}

void SceneCardMission::OnVehicleBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  engine::SceneObject* object = InstantiateFirst(*package, "vehicle");
  if (!object) {
    OnLoadFailed();
    return;
  }
  // The object is destroyed here because vehicleObject is not yet set, so Unload would not find
  // it.
  if (!object->getComponent<Vehicle>()) {
    core::Log::error("[SceneCardMission] the vehicle object carries no Vehicle");
    engine::destroy(*object);
    OnLoadFailed();
    return;
  }
  vehicleObject = object;
  LoadNextAsset();
}

// Ends the loading display and announces the scene. The drive does not begin here; it waits for a
// call to StartMission.
void SceneCardMission::OnAllAssetsLoaded() {
  StopFakeProgress();
  LoadingManager::Instance().hide();
  EventMgr::Instance().TriggerEvent(EventDefine::LOAD_CARD_SCENE_COMPLETED);
}

// ---- unloading --------------------------------------------------------------

void SceneCardMission::Unload(std::function<void()> onUnloaded) {
  // Set first, so that callbacks set off by the steps below already find the mission closed.
  // Raising the start count also makes the steps handed out by Guarded stale.
  m_unloaded = true;
  ++m_startCount;
  if (m_listening) {
    EventMgr::Instance().RemoveEventListener(EventDefine::IFLYTEK_INIT_COMPLETE,
                                             EventMgr::Listener::bind(this, &SceneCardMission::OnSpeechReadyEvent));
    m_listening = false;
  }
  CancelTimers();
  StopFakeProgress();
  vehicle.reset();
  // The game ends while the avatar, vehicle and camera still exist; they are destroyed only
  // afterwards.
  if (gameMode) gameMode->EndGame();
  ReleaseGameMode();

  engine::Engine& engine = engine::Engine::current();
  if (engine::SceneObject* avatar = avatarObject.get(); usable(avatar)) engine.destroy(*avatar);
  if (engine::SceneObject* car = vehicleObject.get(); usable(car)) engine.destroy(*car);
  // A camera the vehicle took goes with it; one made for a mission that never started goes here.
  if (engine::SceneObject* camera = cameraObject.get(); usable(camera)) engine.destroy(*camera);
  avatarObject.reset();
  vehicleObject.reset();
  cameraObject.reset();

  // A scene still loading needs its package until it is in; its routine takes both back.
  const bool sceneInFlight = static_cast<bool>(m_sceneLoad);
  for (MissionAsset& asset : assets) {
    if (!asset.bundle) continue;
    // The other packages go now. This one is unloaded by LoadScene, which has its own reference,
    // so clearing the list does not take it away.
    if (sceneInFlight && asset.kind == MissionAssetKind::Scene) continue;
    asset.bundle->unload(true);
  }
  assets.clear();
  games.clear();
  engine::Resources::unloadUnusedAssets();

  if (sceneInFlight) {
    // The callback waits for LoadScene, which calls it after the late scene has come in and gone
    // again.
    m_onUnloaded = std::move(onUnloaded);
    return;
  }
  engine::SceneManager& scenes = engine.scenes();
  if (m_loadedScene != 0 && scenes.isLoaded(m_loadedScene)) {
    // Another scene must be active before this one is taken away; the first in the list takes
    // over.
    if (scenes.activeScene() == m_loadedScene) scenes.setActiveScene(scenes.sceneAt(0));
    auto unload = scenes.unloadSceneAsync(m_loadedScene);
    // Cleared before the wait, so a second Unload does not ask for the same scene again.
    m_loadedScene = 0;
    m_sceneTask = std::make_unique<Tools::SimpleTask>(UnloadScene(std::move(unload), std::move(onUnloaded)), true);
    return;
  }
  m_loadedScene = 0;
  // With no scene to wait for, the callback runs at once, before Unload returns.
  if (onUnloaded) onUnloaded();
}

// Holds the callback and the unload itself and never touches the mission, so it needs no check
// that the mission is alive.
engine::Routine SceneCardMission::UnloadScene(std::shared_ptr<engine::SceneUnload> unload,
                                              std::function<void()> onUnloaded) {
  while (!unload->isDone()) co_await engine::nextFrame();
  // The caller waits for the scene, whether or not the mission is still held.
  if (onUnloaded) onUnloaded();
}

// ---- playing ----------------------------------------------------------------

std::function<void()> SceneCardMission::Guarded(Step step) {
  core::WeakRef<SceneCardMission> self(this);
  const int start = m_startCount;
  return [self, start, step] {
    SceneCardMission* mission = self.get();
    if (!mission || mission->m_unloaded || mission->m_startCount != start) return;
    (mission->*step)();
  };
}

// The same check for steps that are given a number, such as the drive's progress.
std::function<void(float)> SceneCardMission::Guarded(void (SceneCardMission::*step)(float)) {
  core::WeakRef<SceneCardMission> self(this);
  const int start = m_startCount;
  return [self, start, step](float value) {
    SceneCardMission* mission = self.get();
    if (!mission || mission->m_unloaded || mission->m_startCount != start) return;
    (mission->*step)(value);
  };
}

Timer::Ptr SceneCardMission::AddTimer(float seconds, std::function<void()> action) {
  // Finished timers are dropped whenever a new one is added, so the list does not grow over a long
  // mission.
  timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer::Ptr& t) { return !t || t->isDone(); }),
               timers.end());
  // The action may outlast the mission, so the timer looks the mission up before it runs. Steps
  // that must also end with a retry are passed in through Guarded.
  core::WeakRef<SceneCardMission> self(this);
  Timer::Ptr timer = Timer::Register(seconds, [self, action = std::move(action)] {
    SceneCardMission* mission = self.get();
    if (!mission || mission->m_unloaded || !action) return;
    action();
  });
  timers.push_back(timer);
  return timer;
}

// Covers only the timers made through AddTimer; the vehicle and the game mode are paused on their
// own in Pause.
void SceneCardMission::PauseTimers() {
  for (const Timer::Ptr& timer : timers)
    if (timer && !timer->isDone()) timer->Pause();
}

void SceneCardMission::ResumeTimers() {
  for (const Timer::Ptr& timer : timers)
    if (timer && timer->isPaused()) timer->Resume();
}

void SceneCardMission::CancelTimers() {
  for (const Timer::Ptr& timer : timers) Timer::Cancel(timer);
  timers.clear();
}

// Starts from game 1 with full life, both at first and on a retry. The first start, or one whose
// vehicle reference is empty, sets the vehicle up and plays the opening; a retry clears away the
// running game and drives on at once.
void SceneCardMission::StartMission(bool isFirstStart) {
  if (m_unloaded) return;
  CancelTimers();
  // Raised before new steps are made, so that they carry the new number and those of the earlier
  // start are ignored.
  ++m_startCount;
  m_failedThisStart = false;
  gameIndex = 1;
  totalFails = 0;
  ResetLife();
  if (games.empty()) return;

  Vehicle* car = vehicle.get();
  if (isFirstStart || !car) {
    engine::SceneObject* object = vehicleObject.get();
    car = usable(object) ? object->getComponent<Vehicle>() : nullptr;
    if (!car) {
      core::Log::error("[SceneCardMission] started before its vehicle was loaded");
      return;
    }
    vehicle = car;
    if (engine::SceneObject* camera = cameraObject.get(); usable(camera)) car->SetCamera(*camera);
    if (engine::SceneObject* avatar = avatarObject.get(); usable(avatar)) car->SetAvatar(*avatar);
    if (path) car->SetPath(std::make_shared<const QzPath::QzPathVo>(*path), pathSpeed);
    car->SetRandomPositionOnKeyPoint();
    // The opening is a chain: after 2 seconds BeginIntro turns the view, and when that is done
    // StartDriving sends the vehicle off.
    AddTimer(kFirstStartWait, Guarded(&SceneCardMission::BeginIntro));
    return;
  }
  // A retry goes on from where the vehicle stands, with no opening.
  SoundMgr::Instance().StopAll();
  if (gameMode) {
    // A battle is stopped before it is ended, and both happen before ReleaseGameMode lets go of
    // the mode.
    if (auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get())) battle->Stop();
    gameMode->EndGame();
  }
  ReleaseGameMode();
  car->StopMove();
  car->Respawn();
  DriveToNextGame();
  ShowLife();
}

void SceneCardMission::BeginIntro() {
  if (Vehicle* car = vehicle.get()) car->SwitchToInitPerspective(Guarded(&SceneCardMission::StartDriving));
}

void SceneCardMission::StartDriving() {
  DriveToNextGame();
  ShowLife();
}

// From the second game on the line comes from the current mode, so gameMode must already be the
// coming game's. A mode that is no battle has no line, which makes the trigger distance 0.
std::string SceneCardMission::GetEncounterLine() const {
  if (gameIndex == 1) return FirstEncounterLine;
  if (auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get())) return battle->GetEncounterLine();
  return "";
}

float SceneCardMission::GetTriggerDistance() const {
  // The road covered while the line is spoken: 20 characters at speed 10 take 20 * 0.3 = 6
  // seconds, so 20 * 10 * 0.3 = 60 units.
  return static_cast<float>(utf16Length(GetEncounterLine())) * pathSpeed * kSecondsPerCharacter;
}

void SceneCardMission::DriveToNextGame() {
  Vehicle* car = vehicle.get();
  if (!car || IsAllGamesDone()) return;
  ReleaseGameMode();
  // Made before the drive and not on arrival, because the trigger distance depends on the line
  // this mode speaks.
  gameMode = CreateGameMode();
  if (!gameMode) {
    core::Log::error(core::format("[SceneCardMission] game {0} has no mode", gameIndex));
    return;
  }
  const float trigger = GetTriggerDistance();
  // A trigger distance of 60 asks for a drive of 80. PrepareGame is tied to the trigger distance
  // and OnArriveGamePoint to the stop, so the mode is set up and the line begun before the game
  // starts.
  car->RoamMove(trigger + kApproachMargin, Guarded(&SceneCardMission::OnArriveGamePoint),
                Guarded(&SceneCardMission::OnDriveProgress), trigger, Guarded(&SceneCardMission::PrepareGame));
}

// Halfway along the drive reports 0.3 * 0.5 = 0.15; a finished drive reports 0.3 and leaves the
// rest to the game.
void SceneCardMission::OnDriveProgress(float fraction) { ReportProgress(kDriveShare * fraction); }

void SceneCardMission::PrepareGame() {
  if (!gameMode) return;
  // Sets up the mode that DriveToNextGame made; StartCurrentGame starts it later, after the stop.
  InitGameMode();
  Dialogue::IntervalAnimation(GetEncounterLine(), Dialogue::Pronouncer::Duyaya, nullptr, "", 1);
}

void SceneCardMission::OnArriveGamePoint() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  core::Log::info(core::format("[ArriveGamePoint] {0} {1}/{2}", game ? gameTypeName(game->game) : "none", gameIndex,
                               games.size()));
  // A short pause between stopping and playing. As a timer of the mission it stops with Pause and
  // is cancelled by a retry.
  AddTimer(kGameStartDelay, Guarded(&SceneCardMission::StartCurrentGame));
}

void SceneCardMission::StartCurrentGame() {
  if (gameMode) gameMode->StartGame(true);
}

// Lets the finished mode go before gameIndex moves on, so a mode is never paired with the next
// game's number. The next drive begins only when the vehicle has changed its view.
void SceneCardMission::OnGameEnd(int failCount) {
  ReleaseGameMode();
  totalFails += failCount;
  ++gameIndex;
  if (IsAllGamesDone()) {
    Complete();
    return;
  }
  if (Vehicle* car = vehicle.get()) car->SwitchToTPPerspective(Guarded(&SceneCardMission::DriveToNextGame));
}

// Takes life off at once but shows it after the delay; returns whether any life is left. The clamp
// keeps it within 0 and MaxLife: 2 lives less 5 damage give 0, not -3.
bool SceneCardMission::LoseLife(int damage, float delay) {
  life = std::clamp(life - damage, 0, MaxLife);
  AddTimer(delay, Guarded(&SceneCardMission::RefreshLife));
  if (life > 0) return true;
  // Whatever asks again after the last life (a second mode call, an idle
  // attack in flight) must not break the vehicle or fail the mission twice.
  if (!m_failedThisStart) {
    // StartMission clears this flag, so each start can fail once. With a delay of 1 second the
    // vehicle breaks at 1.0 and the failure screen is asked for at 1.5; a retry before then
    // cancels both timers.
    m_failedThisStart = true;
    AddTimer(delay, Guarded(&SceneCardMission::BreakVehicle));
    AddTimer(delay + 0.5f, Guarded(&SceneCardMission::RaiseMissionFailed));
  }
  return false;
}

void SceneCardMission::BreakVehicle() {
  if (Vehicle* car = vehicle.get()) car->Broken();
}

void SceneCardMission::RaiseMissionFailed() { EventMgr::Instance().TriggerEvent(EventDefine::OPEN_MISSION_FAILED_UI); }

// Vehicle, game and timers are halted together, so a delayed step cannot run while the drive or
// the game stands still. Before the first drive there is no mode, hence the checks.
void SceneCardMission::Pause() {
  if (Vehicle* car = vehicle.get()) car->Pause();
  if (gameMode) gameMode->Pause();
  PauseTimers();
}

void SceneCardMission::Resume() {
  if (Vehicle* car = vehicle.get()) car->Resume();
  if (gameMode) gameMode->Resume();
  ResumeTimers();
}

void SceneCardMission::OnSpeechReadyEvent(const ObjectArray&) { OnSpeechReady(); }

void SceneCardMission::OnSpeechReady() {
  // Speech may become ready while no game is set or during one without a tip. The cast gives null
  // in both cases and nothing happens.
  if (auto* tip = dynamic_cast<IMonsterTip*>(gameMode.get())) tip->ShowMonsterTip();
}
