/*
 * Runs a card of reading and translating tests from loading to teardown. The constructor turns the
 * card's profile into a list of games. Loading then walks the asset list: a package handler stores
 * its package, makes its object and asks for the next asset, so a handler that fails ends the
 * chain. Once everything is in, the word monster pools are filled. For a game, CreateGameMode
 * picks the mode and InitGameMode gives it its monsters, its stand and a callback that gathers the
 * results Complete sends out. Unload ends a running pool game before it destroys what the mission
 * made.
 */
#include "missions/cards/AbilityCardMission.h"

#include <utility>

#include "exercises/magiccard/CardMonsterComponents.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ResourcesDefine.h"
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
#include "platform/engine/SceneObject.h"
#include "server/services/EncryptDefine.h"
#include "world/monster/MonsterComponents.h"
#include "world/vehicle/Vehicle.h"

using CardMonsterLoading::IsUsable;
using CardMonsterLoading::MonsterBundlePath;

// The parameters bear the same names as the members they are moved into. Inside the body a bare
// name means the emptied parameter, so the member has to be reached through `this->`.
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
      monsterNames(std::move(monsterNames)),
      m_fart(ResourcesDefine::MONSTER_FART, "AbilityCardMission") {
  // One name fills the first slot and leaves the second empty; Load then refuses the card. Names
  // beyond the second are kept in the list but not used here.
  if (!this->monsterNames.empty()) firstMonsterName = this->monsterNames[0];
  if (this->monsterNames.size() > 1) secondMonsterName = this->monsterNames[1];
  // Comes last because it reads the item lists from the members, which the initialisers have
  // filled by now.
  BuildGames(gamesProfile);
}

// Pairs each test with its own items: the direct reads take the plain lists, the translate reads
// the ts lists. Profile order is kept and a type listed twice becomes two games. A profile of
// phrase translation, some other type and word reading gives two games, in that order.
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

// Must know the same types as BuildGames: a type added there but not here would become a game
// without a mode. Null also comes back when there is no current game.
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
  // Both registrations come before the base's load, since the package handlers it leads to make
  // objects from templates that name these kinds.
  CardMonsterComponents::Register();
  SceneCardMission::Load();
}

// The order of the list matters: an arriving package is matched to the first entry still without a
// bundle. The mission's own three packages follow the base's.
void AbilityCardMission::BuildAssetList() {
  AddBaseAssets();
  for (const std::string* name : {&firstMonsterName, &secondMonsterName})
    assets.emplace_back(MissionAssetKind::Monster, MonsterBundlePath(*name), EncryptDefine::monster,
                        CardMonsterLoading::WhileAlive(this, &AbilityCardMission::OnMonsterBundleLoaded));
  // The prop is drawn here, once for the list; the path kept in the entry is what gets loaded, so
  // it must not be drawn again later.
  assets.emplace_back(MissionAssetKind::Component, GetComponentBundlePath(), EncryptDefine::mushroom,
                      CardMonsterLoading::WhileAlive(this, &AbilityCardMission::OnComponentBundleLoaded));
}

std::string AbilityCardMission::GetComponentBundlePath() { return CardMonsterLoading::DrawComponentBundlePath(); }

// Serves both monsters and tells them apart by path. With "a" and "b" as names and the first
// package already stored, the pending path is "monster/b.ab" and the object goes to secondMonster.
void AbilityCardMission::OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  // Read before StoreBundle: once the package is stored its entry no longer counts as pending, and
  // the search would give the next asset's path.
  const std::string path = CardMonsterLoading::PendingBundlePath(assets);
  StoreBundle(package);
  core::WeakRef<engine::SceneObject>* slot = path == MonsterBundlePath(firstMonsterName)    ? &firstMonster
                                             : path == MonsterBundlePath(secondMonsterName) ? &secondMonster
                                                                                            : nullptr;
  if (!slot) {
    core::Log::error(core::format("[AbilityCardMission] no monster waits for {0}", path));
    OnLoadFailed();
    return;
  }
  engine::SceneObject* object = InstantiateFirst(*package, "monster");
  // ReadyMonster destroys an object it refuses, so nothing is left to tidy here. The slot is set
  // only after it succeeds, so it does not point at a refused monster.
  if (!object || !CardMonsterLoading::ReadyMonster(*object, m_fart, "AbilityCardMission")) {
    OnLoadFailed();
    return;
  }
  *slot = object;
  // Asked for last, so that a failure above leaves the rest of the list unloaded.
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
  // Gives no verdict: a prop whose explosion cannot be made is still used, while a missing prop
  // fails the load.
  CardMonsterLoading::ReadyProp(*object, "AbilityCardMission");
  LoadNextAsset();
}

void AbilityCardMission::OnAllAssetsLoaded() {
  // Goes before the base's step, so a game begun from there finds its pools filled.
  FillMonsterPools();
  SceneCardMission::OnAllAssetsLoaded();
}

// FillPool appends, so both pools have to be empty at this point; Unload empties them.
void AbilityCardMission::FillMonsterPools() {
  CardMonsterLoading::FillPool(wordMonsterPool, wordMonsterPrefabPath, maxPoolCapacity, "AbilityCardMission");
  CardMonsterLoading::FillPool(translationMonsterPool, translationMonsterPrefabPath, maxPoolCapacity,
                               "AbilityCardMission");
}

// ---- playing ----------------------------------------------------------------

void AbilityCardMission::InitGameMode() {
  Vehicle* car = vehicle.get();
  auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get());
  // Without a vehicle or a battle mode nothing is set up or connected.
  if (!car || !battle) return;
  const GameType type = battle->GetGameType();
  // Word games and stops with fewer than two spawn places: on the road, monsterLead beyond the stop, facing it.
  CardMonsterLoading::Stand stand = CardMonsterLoading::RoadStand(*car, monsterLead);
  // The mode keeps the callback, so it holds the mission weakly: a result that comes after the
  // mission is gone is dropped.
  core::WeakRef<AbilityCardMission> self(this);
  auto onResult = [self](GameType game, float share) {
    if (AbilityCardMission* mission = self.get()) mission->OnAbilityResult(game, share);
  };

  if (auto* phrase = dynamic_cast<AbilityPhraseBattleMode*>(battle)) {
    const CardMonsterLoading::PhraseStage stage = CardMonsterLoading::PhraseStageAt(*car, monsterLead);
    engine::SceneObject* monster =
        (type == GameType::AbilityPhraseDirectRead ? firstMonster : secondMonster).get();
    // A monster already being destroyed is handed over as null rather than as a dying object.
    phrase->SetMonster(IsUsable(monster) ? monster : nullptr);
    if (stage.withProp) {
      if (engine::SceneObject* prop = mushroomObject.get(); IsUsable(prop))
        phrase->SetMushroom(prop, stage.propPosition, stage.propAngles);
      // Stands outside the prop's own check: on a stop with two spawn places the monster takes the
      // first even if the prop is no longer usable.
      stand = stage.monster;
    }
    phrase->onAbilityResult = onResult;
  } else if (auto* word = dynamic_cast<AbilityWordBattleMode*>(battle)) {
    // Bound by reference so that the mode gets the mission's own vector and not a local copy that
    // ends with this method.
    std::vector<engine::SceneObject*>& pool =
        type == GameType::AbilityWordDirectRead ? wordMonsterPool : translationMonsterPool;
    CardMonsterLoading::CheckPoolSize(pool, maxPoolCapacity);
    word->SetMonsterPool(pool);
    word->onAbilityResult = onResult;
  }
  // Follows the monster, pool and callback set above, so the mode has them when it starts up; the
  // connection comes after that.
  battle->Init(car, GetCurrentGame(), IsLastGame(), stand.position, stand.rotation);
  ConnectGameMode(true);
}

void AbilityCardMission::OnAbilityResult(GameType game, float share) { abilityResults[game] = share; }

void AbilityCardMission::StartMission(bool isFirstStart) {
  SceneCardMission::StartMission(isFirstStart);
  // A retry tests again from the first game: the earlier attempt's shares do not count.
  abilityResults.clear();
}

void AbilityCardMission::Complete() {
  // The base's completion is not called; this event is all that is raised here.
  EventMgr::Instance().TriggerEvent(EventDefine::OPEN_MISSION_COMPLETED_UI, {abilityResults});
}

void AbilityCardMission::Unload(std::function<void()> onUnloaded) {
  // Has to come before the pools are destroyed: DestroyPool reaches only what is in the vector,
  // and a monster still out in a game would be missed.
  CardMonsterLoading::EndPoolGame(gameMode.get());
  CardMonsterLoading::DestroyPool(wordMonsterPool);
  CardMonsterLoading::DestroyPool(translationMonsterPool);
  CardMonsterLoading::DestroyIfLive(firstMonster);
  CardMonsterLoading::DestroyIfLive(secondMonster);
  m_fart.Forget();
  CardMonsterLoading::DestroyIfLive(mushroomObject);
  // The base goes last and takes over the callback, so the mission's own objects have been dealt
  // with before it can report the end.
  SceneCardMission::Unload(std::move(onUnloaded));
}
