#include "missions/cards/AbilityCardMission.h"

#include <algorithm>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/TemplateInstance.h"
#include "exercises/magiccard/CardMonsterComponents.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ResourcesDefine.h"
#include "framework/utils/UtilsText.h"
#include "missions/core/GameItem.h"
#include "missions/modes/AbilityPhraseBattleMode.h"
#include "missions/modes/AbilityPhraseDirectReadMode.h"
#include "missions/modes/AbilityPhraseTranslateReadMode.h"
#include "missions/modes/AbilityWordBattleMode.h"
#include "missions/modes/AbilityWordDirectReadMode.h"
#include "missions/modes/AbilityWordTranslateReadMode.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/EncryptDefine.h"
#include "world/monster/Monster.h"
#include "world/monster/MonsterComponents.h"
#include "world/vehicle/Vehicle.h"

namespace {

bool usable(engine::SceneObject* object) { return object && !object->isDestroying(); }

std::string bundlePathOf(const std::string& monsterName) { return core::format("monster/{0}.ab", monsterName); }

void park(engine::SceneObject& object) {
  const float c = AbilityCardMission::ParkedCoordinate;
  object.transform().setPosition({c, c, c});
}

// The parsed template of a built-in resource; none (logged) when the app lacks it or it is malformed.
std::optional<nlohmann::json> readBuiltIn(const char* path) {
  const std::optional<std::string> text = engine::Resources::loadText(path);
  nlohmann::json tree = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!tree.is_object()) {
    core::Log::error(core::format("[AbilityCardMission] the built-in template {0} is missing or malformed", path));
    return std::nullopt;
  }
  return tree;
}

void destroyIfLive(core::WeakRef<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.get(); usable(o)) engine::destroy(*o);
  object.reset();
}

void destroyPool(std::vector<engine::SceneObject*>& pool) {
  for (engine::SceneObject* monster : pool)
    if (usable(monster)) engine::destroy(*monster);
  pool.clear();
}

}  // namespace

AbilityCardMission::AbilityCardMission(const std::vector<GameType>& gamesProfile,
                                       std::vector<ContentRef<WordData>> wordDatas,
                                       std::vector<ContentRef<WordData>> tsWordDatas,
                                       std::vector<ContentRef<PhraseData>> phraseDatas,
                                       std::vector<ContentRef<PhraseData>> tsPhraseDatas, std::string sceneName,
                                       std::string pathName, std::vector<std::string> monsterNames)
    : SceneCardMission(std::move(sceneName), std::move(pathName)),
      wordDatas(std::move(wordDatas)),
      tsWordDatas(std::move(tsWordDatas)),
      phraseDatas(std::move(phraseDatas)),
      tsPhraseDatas(std::move(tsPhraseDatas)),
      monsterNames(std::move(monsterNames)) {
  if (!this->monsterNames.empty()) firstMonsterName = this->monsterNames[0];
  if (this->monsterNames.size() > 1) secondMonsterName = this->monsterNames[1];
  BuildGames(gamesProfile);
}

void AbilityCardMission::BuildGames(const std::vector<GameType>& gamesProfile) {
  for (GameType type : gamesProfile) {
    switch (type) {
      case GameType::AbilityWordDirectRead: games.push_back(std::make_shared<WordListGameItem>(type, wordDatas)); break;
      case GameType::AbilityPhraseDirectRead:
        games.push_back(std::make_shared<PhraseListGameItem>(type, phraseDatas));
        break;
      case GameType::AbilityWordTranslateRead:
        games.push_back(std::make_shared<WordListGameItem>(type, tsWordDatas));
        break;
      case GameType::AbilityPhraseTranslateRead:
        games.push_back(std::make_shared<PhraseListGameItem>(type, tsPhraseDatas));
        break;
      default: break;   // not an ability test: never played
    }
  }
}

std::shared_ptr<GameMode> AbilityCardMission::CreateGameMode() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  if (!game) return nullptr;
  switch (game->game) {
    case GameType::AbilityWordDirectRead: return std::make_shared<AbilityWordDirectReadMode>();
    case GameType::AbilityWordTranslateRead: return std::make_shared<AbilityWordTranslateReadMode>();
    case GameType::AbilityPhraseDirectRead: return std::make_shared<AbilityPhraseDirectReadMode>();
    case GameType::AbilityPhraseTranslateRead: return std::make_shared<AbilityPhraseTranslateReadMode>();
    default: return nullptr;
  }
}

// ---- loading ----------------------------------------------------------------

void AbilityCardMission::Load() {
  // Each monster package is matched to its slot by name: one name for both would leave the second slot empty.
  if (firstMonsterName.empty() || secondMonsterName.empty() || firstMonsterName == secondMonsterName) {
    core::Log::error(core::format("[AbilityCardMission] the card needs two distinct monster names, not \"{0}\" and \"{1}\"",
                                  firstMonsterName, secondMonsterName));
    OnLoadFailed();
    return;
  }
  // The phrase monsters' and the word monsters' templates name their component kinds.
  MonsterComponents::Register();
  CardMonsterComponents::Register();
  SceneCardMission::Load();
}

std::function<void(std::shared_ptr<engine::ContentPackage>)> AbilityCardMission::Handler(
    void (AbilityCardMission::*method)(std::shared_ptr<engine::ContentPackage>)) {
  core::WeakRef<AbilityCardMission> self(this);
  return [self, method](std::shared_ptr<engine::ContentPackage> package) {
    if (AbilityCardMission* mission = self.get()) (mission->*method)(std::move(package));
  };
}

void AbilityCardMission::BuildAssetList() {
  AddBaseAssets();
  for (const std::string* name : {&firstMonsterName, &secondMonsterName})
    assets.emplace_back(MissionAssetKind::Monster, bundlePathOf(*name), EncryptDefine::monster,
                        Handler(&AbilityCardMission::OnMonsterBundleLoaded));
  assets.emplace_back(MissionAssetKind::Component, GetComponentBundlePath(), EncryptDefine::mushroom,
                      Handler(&AbilityCardMission::OnComponentBundleLoaded));
}

std::string AbilityCardMission::GetComponentBundlePath() {
  const std::vector<std::string>& names = ResourcesDefine::mushroomNames;
  return core::format("component/{0}.ab", names[Utils::getRandom(0, static_cast<int>(names.size()))]);
}

engine::SceneObject* AbilityCardMission::MakeFart() {
  if (!m_fartTemplate) m_fartTemplate = readBuiltIn(ResourcesDefine::MONSTER_FART);
  if (!m_fartTemplate) return nullptr;
  engine::SceneObject* cloud = TemplateInstance::Instantiate(*m_fartTemplate);
  if (!cloud) core::Log::error("[AbilityCardMission] the taunt cloud cannot be made");
  return cloud;
}

void AbilityCardMission::OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  // The asset this package is for: the first without one.
  auto asset = std::find_if(assets.begin(), assets.end(), [](const MissionAsset& a) { return !a.bundle; });
  const std::string path = asset != assets.end() ? asset->bundlePath : std::string();
  StoreBundle(package);
  core::WeakRef<engine::SceneObject>* slot = path == bundlePathOf(firstMonsterName)    ? &firstMonster
                                             : path == bundlePathOf(secondMonsterName) ? &secondMonster
                                                                                       : nullptr;
  if (!slot) {
    core::Log::error(core::format("[AbilityCardMission] no monster waits for {0}", path));
    OnLoadFailed();
    return;
  }
  engine::SceneObject* object = InstantiateFirst(*package, "monster");
  if (!object) {
    OnLoadFailed();
    return;
  }
  auto* behaviour = object->getComponent<Monster>();
  if (!behaviour) {
    core::Log::error("[AbilityCardMission] the monster object carries no Monster");
    engine::destroy(*object);
    OnLoadFailed();
    return;
  }
  *slot = object;
  behaviour->SetFart(MakeFart());
  park(*object);
  LoadNextAsset();
}

void AbilityCardMission::OnComponentBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  engine::SceneObject* object = InstantiateFirst(*package, "prop");
  if (!object) {
    OnLoadFailed();
    return;
  }
  mushroomObject = object;
  // The explosion waits, switched off, as the prop's last child until a game sets it off.
  if (std::optional<nlohmann::json> tree = readBuiltIn(ResourcesDefine::MUSHROOM_EXPLOSION)) {
    if (engine::SceneObject* explosion = TemplateInstance::Instantiate(*tree)) {
      explosion->setActive(false);
      explosion->transform().setParent(&object->transform(), false);
    } else {
      core::Log::error("[AbilityCardMission] the prop's explosion cannot be made");
    }
  }
  park(*object);
  LoadNextAsset();
}

void AbilityCardMission::OnAllAssetsLoaded() {
  FillMonsterPools();
  SceneCardMission::OnAllAssetsLoaded();
}

void AbilityCardMission::FillMonsterPools() {
  auto fill = [](std::vector<engine::SceneObject*>& pool, const char* path) {
    const std::optional<nlohmann::json> tree = readBuiltIn(path);
    if (!tree) return;
    for (int i = 0; i < maxPoolCapacity; ++i) {
      engine::SceneObject* monster = TemplateInstance::Instantiate(*tree);
      if (!monster) {
        core::Log::error(core::format("[AbilityCardMission] the built-in template {0} cannot be made", path));
        return;
      }
      // Asleep until a word game sends it out.
      monster->setActive(false);
      pool.push_back(monster);
    }
  };
  fill(wordMonsterPool, wordMonsterPrefabPath);
  fill(translationMonsterPool, translationMonsterPrefabPath);
}

// ---- playing ----------------------------------------------------------------

void AbilityCardMission::InitGameMode() {
  Vehicle* car = vehicle.get();
  auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get());
  if (!car || !battle) return;
  const GameType type = battle->GetGameType();
  // Word games and stops with fewer than two spawn places: on the road, monsterLead beyond the stop, facing it.
  glm::vec3 position = car->GetPositionByDistance(car->targetDistance() + monsterLead);
  glm::quat rotation = engine::lookRotation(car->targetPosition() - position);
  core::WeakRef<AbilityCardMission> self(this);
  auto onResult = [self](GameType game, float share) {
    if (AbilityCardMission* mission = self.get()) mission->OnAbilityResult(game, share);
  };

  if (auto* phrase = dynamic_cast<AbilityPhraseBattleMode*>(battle)) {
    const std::vector<glm::vec3> places = car->spawnPositions();
    const std::vector<glm::vec3> angles = car->spawnEulerAngles();
    auto angle = [&angles](std::size_t i) { return i < angles.size() ? angles[i] : glm::vec3(0.0f); };
    engine::SceneObject* monster =
        (type == GameType::AbilityPhraseDirectRead ? firstMonster : secondMonster).get();
    phrase->SetMonster(usable(monster) ? monster : nullptr);
    if (places.size() > 1) {
      if (engine::SceneObject* prop = mushroomObject.get(); usable(prop)) phrase->SetMushroom(prop, places[1], angle(1));
      position = places[0];
      rotation = engine::quatFromEuler(angle(0));
    }
    phrase->onAbilityResult = onResult;
  } else if (auto* word = dynamic_cast<AbilityWordBattleMode*>(battle)) {
    std::vector<engine::SceneObject*>& pool =
        type == GameType::AbilityWordDirectRead ? wordMonsterPool : translationMonsterPool;
    if (static_cast<int>(pool.size()) != maxPoolCapacity)
      core::Log::error(core::format("MonsterPool Count:{0}, maxPoolCapacity: {1}", pool.size(), maxPoolCapacity));
    word->SetMonsterPool(pool);
    word->onAbilityResult = onResult;
  }
  battle->Init(car, GetCurrentGame(), IsLastGame(), position, rotation);
  ConnectGameMode(true);
}

void AbilityCardMission::OnAbilityResult(GameType game, float share) { abilityResults[game] = share; }

void AbilityCardMission::StartMission(bool isFirstStart) {
  SceneCardMission::StartMission(isFirstStart);
  // A retry tests again from the first game: the earlier attempt's shares do not count.
  abilityResults.clear();
}

void AbilityCardMission::Complete() {
  EventMgr::Instance().TriggerEvent(EventDefine::OPEN_MISSION_COMPLETED_UI, {abilityResults});
}

void AbilityCardMission::Unload(std::function<void()> onUnloaded) {
  // A running word game has monsters out of its pool; its end puts them back before the pool goes.
  if (auto* battle = dynamic_cast<AbilityWordBattleMode*>(gameMode.get()); battle && battle->HasMonsterPool())
    battle->EndGame();
  destroyPool(wordMonsterPool);
  destroyPool(translationMonsterPool);
  destroyIfLive(firstMonster);
  destroyIfLive(secondMonster);
  m_fartTemplate.reset();
  destroyIfLive(mushroomObject);
  SceneCardMission::Unload(std::move(onUnloaded));
}
