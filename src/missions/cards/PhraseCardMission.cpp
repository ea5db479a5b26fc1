#include "missions/cards/PhraseCardMission.h"

#include <optional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/KnowledgeLibrary.h"
#include "content/TemplateInstance.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "framework/utils/ResourcesDefine.h"
#include "framework/utils/UtilsText.h"
#include "missions/core/GameItem.h"
#include "missions/modes/PhraseBattleMode.h"
#include "missions/modes/PhraseDirectReadMode.h"
#include "missions/modes/PhraseFollowReadMode.h"
#include "missions/modes/PhraseReviewReadMode.h"
#include "missions/modes/PhraseTranslateReadMode.h"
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

void park(engine::SceneObject& object) {
  const float c = PhraseCardMission::ParkedCoordinate;
  object.transform().setPosition({c, c, c});
}

// An object of a built-in template; none (logged) when the app's resources lack it or it is malformed.
engine::SceneObject* instantiateBuiltIn(const char* path) {
  const std::optional<std::string> text = engine::Resources::loadText(path);
  if (!text) {
    core::Log::error(core::format("[PhraseCardMission] the built-in template {0} is missing", path));
    return nullptr;
  }
  const nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
  engine::SceneObject* object = tree.is_object() ? TemplateInstance::Instantiate(tree) : nullptr;
  if (!object) core::Log::error(core::format("[PhraseCardMission] the built-in template {0} is malformed", path));
  return object;
}

void destroyIfLive(core::WeakRef<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.get(); usable(o)) engine::destroy(*o);
  object.reset();
}

}  // namespace

PhraseCardMission::PhraseCardMission(const std::vector<GameType>& gamesProfile, ContentRef<PhraseData> phraseData,
                                     std::string sceneName, std::string pathName, std::string monsterName)
    : SceneCardMission(std::move(sceneName), std::move(pathName)),
      phraseData(std::move(phraseData)),
      monsterName(std::move(monsterName)) {
  BuildGames(gamesProfile);
}

void PhraseCardMission::BuildGames(const std::vector<GameType>& gamesProfile) {
  for (GameType type : gamesProfile) {
    if (type != GameType::PhraseReviewRead) {
      games.push_back(std::make_shared<PhraseGameItem>(type, phraseData));
      continue;
    }
    // The unit's unlocked phrase cards, by reference into the map that holds them.
    std::vector<ContentRef<PhraseData>> review;
    if (std::shared_ptr<PhraseData> own = phraseData.lock())
      for (PhraseData* phrase : KnowledgeLibrary::GetReviewPhrases(*own))
        if (ContentRef<PhraseData> ref = KnowledgeLibrary::PhraseRef(*phrase); IsPresent(ref)) review.push_back(ref);
    std::vector<ContentRef<PhraseData>> drawn = Utils::RandomHave(review, ReviewPhraseCount);
    if (drawn.empty()) drawn.push_back(phraseData);
    games.push_back(std::make_shared<PhraseListGameItem>(type, std::move(drawn)));
  }
}

std::shared_ptr<GameMode> PhraseCardMission::CreateGameMode() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  if (!game) return nullptr;
  switch (game->game) {
    case GameType::PhraseFollowRead: return std::make_shared<PhraseFollowReadMode>();
    case GameType::PhraseDirectRead: return std::make_shared<PhraseDirectReadMode>();
    case GameType::PhraseTranslateRead: return std::make_shared<PhraseTranslateReadMode>();
    case GameType::PhraseReviewRead: return std::make_shared<PhraseReviewReadMode>();
    default: return nullptr;
  }
}

Monster* PhraseCardMission::monster() const {
  engine::SceneObject* object = monsterObject.get();
  return usable(object) ? object->getComponent<Monster>() : nullptr;
}

// ---- loading ----------------------------------------------------------------

void PhraseCardMission::Load() {
  // Monster templates name their component kinds.
  MonsterComponents::Register();
  SceneCardMission::Load();
}

std::function<void(std::shared_ptr<engine::ContentPackage>)> PhraseCardMission::Handler(
    void (PhraseCardMission::*method)(std::shared_ptr<engine::ContentPackage>)) {
  core::WeakRef<PhraseCardMission> self(this);
  return [self, method](std::shared_ptr<engine::ContentPackage> package) {
    if (PhraseCardMission* mission = self.get()) (mission->*method)(std::move(package));
  };
}

void PhraseCardMission::BuildAssetList() {
  AddBaseAssets();
  assets.emplace_back(MissionAssetKind::Monster, core::format("monster/{0}.ab", monsterName), EncryptDefine::monster,
                      Handler(&PhraseCardMission::OnMonsterBundleLoaded));
  assets.emplace_back(MissionAssetKind::Component, GetComponentBundlePath(), EncryptDefine::mushroom,
                      Handler(&PhraseCardMission::OnComponentBundleLoaded));
}

std::string PhraseCardMission::GetComponentBundlePath() {
  const std::vector<std::string>& names = ResourcesDefine::mushroomNames;
  return core::format("component/{0}.ab", names[Utils::getRandom(0, static_cast<int>(names.size()))]);
}

void PhraseCardMission::OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  engine::SceneObject* object = InstantiateFirst(*package, "monster");
  if (!object) {
    OnLoadFailed();
    return;
  }
  auto* behaviour = object->getComponent<Monster>();
  if (!behaviour) {
    core::Log::error("[PhraseCardMission] the monster object carries no Monster");
    engine::destroy(*object);
    OnLoadFailed();
    return;
  }
  monsterObject = object;
  behaviour->SetFart(instantiateBuiltIn(ResourcesDefine::MONSTER_FART));
  park(*object);
  LoadNextAsset();
}

void PhraseCardMission::OnComponentBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  engine::SceneObject* object = InstantiateFirst(*package, "prop");
  if (!object) {
    OnLoadFailed();
    return;
  }
  mushroomObject = object;
  // The explosion waits, switched off, as the prop's last child until a game sets it off.
  if (engine::SceneObject* explosion = instantiateBuiltIn(ResourcesDefine::MUSHROOM_EXPLOSION)) {
    explosion->setActive(false);
    explosion->transform().setParent(&object->transform(), false);
  }
  park(*object);
  LoadNextAsset();
}

// ---- playing ----------------------------------------------------------------

void PhraseCardMission::InitGameMode() {
  Vehicle* car = vehicle.get();
  auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get());
  if (!car || !battle) return;
  const std::vector<glm::vec3> places = car->spawnPositions();
  const std::vector<glm::vec3> angles = car->spawnEulerAngles();
  auto angle = [&angles](std::size_t i) { return i < angles.size() ? angles[i] : glm::vec3(0.0f); };
  const bool withProp = places.size() >= 2;

  glm::vec3 position;
  glm::quat rotation;
  if (withProp) {
    position = places[0];
    rotation = engine::quatFromEuler(angle(0));
  } else {
    position = car->GetPositionByDistance(car->targetDistance() + monsterLead);
    rotation = engine::lookRotation(car->targetPosition() - position);
  }

  auto* phrase = dynamic_cast<PhraseBattleMode*>(battle);
  engine::SceneObject* object = monsterObject.get();
  if (phrase && usable(object)) phrase->SetMonster(object);
  if (Monster* m = monster()) m->ShowBloodUI();
  battle->Init(car, GetCurrentGame(), IsLastGame(), position, rotation);
  ConnectGameMode(false);
  if (engine::SceneObject* prop = mushroomObject.get(); phrase && withProp && usable(prop))
    phrase->SetMushroom(prop, places[1], angle(1));
}

void PhraseCardMission::StartMission(bool isFirstStart) {
  SceneCardMission::StartMission(isFirstStart);
  if (Monster* m = monster()) m->ResetHP();
}

bool PhraseCardMission::LoseLife(int damage, float delay) {
  const bool alive = SceneCardMission::LoseLife(damage, delay);
  if (!alive) {
    // The failed screen follows after the life display; the popup and the bar go now.
    Monster* m = monster();
    ShortSentenceCardCmd::inst().ShowOrHidePopup(false, m ? m->headPosition() : glm::vec3(0.0f));
    if (m) m->HideBloodUI();
  }
  return alive;
}

void PhraseCardMission::Unload(std::function<void()> onUnloaded) {
  if (Monster* m = monster()) m->HideBloodUI();
  destroyIfLive(monsterObject);
  destroyIfLive(mushroomObject);
  SceneCardMission::Unload(std::move(onUnloaded));
}
