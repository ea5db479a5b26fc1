/*
 * Builds a phrase card's games when constructed, loads one monster and one prop for all of them,
 * and sets both up for whichever game is current. Loading is a chain: BuildAssetList appends two
 * packages to the base's, and each arrival handler either asks for the next asset or fails the
 * load. InitGameMode then joins the loaded objects to the mode. Both objects are held weakly, so
 * the playing code checks them before use.
 */
#include "missions/cards/PhraseCardMission.h"

#include <utility>

#include "content/KnowledgeLibrary.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "framework/utils/ResourcesDefine.h"
#include "framework/utils/UtilsText.h"
#include "missions/core/GameItem.h"
#include "missions/modes/PhraseBattleMode.h"
#include "missions/modes/PhraseDirectReadMode.h"
#include "missions/modes/PhraseFollowReadMode.h"
#include "missions/modes/PhraseReviewReadMode.h"
#include "missions/modes/PhraseTranslateReadMode.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"
#include "server/services/EncryptDefine.h"
#include "world/monster/Monster.h"
#include "world/monster/MonsterComponents.h"
#include "world/vehicle/Vehicle.h"

using CardMonsterLoading::IsUsable;

PhraseCardMission::PhraseCardMission(const std::vector<GameType>& gamesProfile, ContentRef<PhraseData> phraseData,
                                     std::string sceneName, std::string pathName, std::string monsterName)
    : SceneCardMission(std::move(sceneName), std::move(pathName)),
      phraseData(std::move(phraseData)),
      monsterName(std::move(monsterName)),
      m_fart(ResourcesDefine::MONSTER_FART, "PhraseCardMission") {
  BuildGames(gamesProfile);
}

// Runs in the constructor, after phraseData is set, because each item made here copies that
// reference or looks the record up through it.
void PhraseCardMission::BuildGames(const std::vector<GameType>& gamesProfile) {
  for (GameType type : gamesProfile) {
    if (type != GameType::PhraseReviewRead) {
      games.push_back(std::make_shared<PhraseGameItem>(type, phraseData));
      continue;
    }
    // The unit's unlocked phrase cards, by reference into the map that holds them.
    std::vector<ContentRef<PhraseData>> review;
    // If the card's own record is gone, nothing is collected and the fallback below applies.
    if (std::shared_ptr<PhraseData> own = phraseData.lock())
      for (PhraseData* phrase : KnowledgeLibrary::GetReviewPhrases(*own))
        if (ContentRef<PhraseData> ref = KnowledgeLibrary::PhraseRef(*phrase); IsPresent(ref)) review.push_back(ref);
    // Five candidates give a drill of three and two give a drill of two. With none, the card's own
    // sentence goes in, so the review list is never empty.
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

// Looked up anew on each call, so callers must expect null: there is no monster before its package
// arrives or once Unload has destroyed it.
Monster* PhraseCardMission::monster() const {
  engine::SceneObject* object = monsterObject.get();
  return IsUsable(object) ? object->getComponent<Monster>() : nullptr;
}

// ---- loading ----------------------------------------------------------------

void PhraseCardMission::Load() {
  // Monster templates name their component kinds.
  MonsterComponents::Register();
  SceneCardMission::Load();
}

// The base's assets come first, then the monster, then the prop. WhileAlive ties each handler to
// this mission, since a package can arrive after the mission is gone.
void PhraseCardMission::BuildAssetList() {
  AddBaseAssets();
  assets.emplace_back(MissionAssetKind::Monster, CardMonsterLoading::MonsterBundlePath(monsterName),
                      EncryptDefine::monster,
                      CardMonsterLoading::WhileAlive(this, &PhraseCardMission::OnMonsterBundleLoaded));
  assets.emplace_back(MissionAssetKind::Component, GetComponentBundlePath(), EncryptDefine::mushroom,
                      CardMonsterLoading::WhileAlive(this, &PhraseCardMission::OnComponentBundleLoaded));
}

std::string PhraseCardMission::GetComponentBundlePath() { return CardMonsterLoading::DrawComponentBundlePath(); }

// Each path must end in LoadNextAsset or OnLoadFailed, or the chain of assets stops without a
// result.
void PhraseCardMission::OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  StoreBundle(package);
  engine::SceneObject* object = InstantiateFirst(*package, "monster");
  if (!object || !CardMonsterLoading::ReadyMonster(*object, m_fart, "PhraseCardMission")) {
    OnLoadFailed();
    return;
  }
  // Set only once ReadyMonster has succeeded, so monster() never hands out an object that failed
  // its preparation.
  monsterObject = object;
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
  // The result is not looked at: only a missing prop object fails the load, not its preparation.
  CardMonsterLoading::ReadyProp(*object, "PhraseCardMission");
  LoadNextAsset();
}

// ---- playing ----------------------------------------------------------------

void PhraseCardMission::InitGameMode() {
  // Without a vehicle or a battle mode nothing is set up and the mode is not connected.
  Vehicle* car = vehicle.get();
  auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get());
  if (!car || !battle) return;
  const CardMonsterLoading::PhraseStage stage = CardMonsterLoading::PhraseStageAt(*car, monsterLead);

  auto* phrase = dynamic_cast<PhraseBattleMode*>(battle);
  engine::SceneObject* object = monsterObject.get();
  // The mode gets its monster before Init, which places it at the stage worked out above. The prop
  // follows after Init, and only when the stop has room for one.
  if (phrase && IsUsable(object)) phrase->SetMonster(object);
  if (Monster* m = monster()) m->ShowBloodUI();
  battle->Init(car, GetCurrentGame(), IsLastGame(), stage.monster.position, stage.monster.rotation);
  ConnectGameMode(false);
  if (engine::SceneObject* prop = mushroomObject.get(); phrase && stage.withProp && IsUsable(prop))
    phrase->SetMushroom(prop, stage.propPosition, stage.propAngles);
}

void PhraseCardMission::StartMission(bool isFirstStart) {
  SceneCardMission::StartMission(isFirstStart);
  // The refill belongs here and not in InitGameMode, which runs for each game and would undo the
  // damage carried over from the game before.
  if (Monster* m = monster()) m->ResetHP();
}

bool PhraseCardMission::LoseLife(int damage, float delay) {
  const bool alive = SceneCardMission::LoseLife(damage, delay);
  if (!alive) {
    // The failed screen follows after the life display; the popup and the bar go now.
    Monster* m = monster();
    // The popup is told to hide even when no monster is left; the zero vector then merely fills
    // the position argument.
    ShortSentenceCardCmd::inst().ShowOrHidePopup(false, m ? m->headPosition() : glm::vec3(0.0f));
    if (m) m->HideBloodUI();
  }
  return alive;
}

void PhraseCardMission::Unload(std::function<void()> onUnloaded) {
  // The bar is hidden first because monster() finds nothing once the object is destroyed. The
  // base's Unload comes last and takes the callback with it.
  if (Monster* m = monster()) m->HideBloodUI();
  CardMonsterLoading::DestroyIfLive(monsterObject);
  CardMonsterLoading::DestroyIfLive(mushroomObject);
  m_fart.Forget();
  SceneCardMission::Unload(std::move(onUnloaded));
}
