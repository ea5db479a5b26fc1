/*
 * Turns a word card's list of game types into game items, then makes the battle mode for the game
 * whose turn it is and hands it the monster pool. The games are settled in the constructor, while
 * the pool is filled once the packages are in and before the base class carries on. All the pool
 * games share that one list, so the unload ends the running game before it destroys the monsters.
 */
#include "missions/cards/WordCardMission.h"

#include <utility>

#include "content/KnowledgeLibrary.h"
#include "exercises/magiccard/CardMonsterComponents.h"
#include "framework/utils/UtilsText.h"
#include "missions/cards/CardMonsterLoading.h"
#include "missions/core/GameItem.h"
#include "missions/modes/WordCardBattleMode.h"
#include "missions/modes/WordDirectReadMode.h"
#include "missions/modes/WordFillBlankMode.h"
#include "missions/modes/WordFillBlankWithTeleprompterMode.h"
#include "missions/modes/WordFollowReadMode.h"
#include "missions/modes/WordReviewReadMode.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "world/vehicle/Vehicle.h"

WordCardMission::WordCardMission(const std::vector<GameType>& gamesProfile, ContentRef<WordData> wordData,
                                 std::string sceneName, std::string pathName)
    : SceneCardMission(std::move(sceneName), std::move(pathName)), wordData(std::move(wordData)) {
  BuildGames(gamesProfile);
}

void WordCardMission::BuildGames(const std::vector<GameType>& gamesProfile) {
  for (GameType type : gamesProfile) {
    if (type != GameType::WordReviewRead) {
      games.push_back(std::make_shared<WordGameItem>(type, wordData));
      continue;
    }
    // The unit's unlocked word cards, by reference into the map that holds them.
    std::vector<ContentRef<WordData>> review;
    // An expired word leaves the review list empty, which ends in the left-out branch below rather
    // than in a failure. Words without a present reference are skipped.
    if (std::shared_ptr<WordData> own = wordData.lock())
      for (WordData* word : KnowledgeLibrary::GetReviewWords(*own))
        if (ContentRef<WordData> ref = KnowledgeLibrary::WordRef(*word); IsPresent(ref)) review.push_back(ref);
    std::vector<ContentRef<WordData>> drawn = Utils::RandomHave(review, ReviewWordCount);
    // Leaving the game out moves the later ones forward: a profile of follow read, review and fill
    // blank then gives two games, with fill blank as game 2. Progress is divided by this shorter
    // list.
    if (drawn.empty()) {
      core::Log::info("[WordCardMission] no unlocked word in the card's unit: the review game is left out");
      continue;
    }
    games.push_back(std::make_shared<WordListGameItem>(type, std::move(drawn)));
  }
}

// BuildGames does not filter types, so one without a case here still gets a place in games and
// yields no mode when its turn comes.
std::shared_ptr<GameMode> WordCardMission::CreateGameMode() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  if (!game) return nullptr;
  switch (game->game) {
    case GameType::WordFollowRead: return std::make_shared<WordFollowReadMode>();
    case GameType::WordDirectRead: return std::make_shared<WordDirectReadMode>();
    case GameType::WordReviewRead: return std::make_shared<WordReviewReadMode>();
    case GameType::WordFillBlank: return std::make_shared<WordFillBlankMode>();
    case GameType::WordFillBlankWithTeleprompter: return std::make_shared<WordFillBlankWithTeleprompterMode>();
    default: return nullptr;
  }
}

// ---- loading ----------------------------------------------------------------

void WordCardMission::Load() {
  // The monster template names its component kinds.
  CardMonsterComponents::Register();
  SceneCardMission::Load();
}

void WordCardMission::BuildAssetList() { AddBaseAssets(); }

void WordCardMission::OnAllAssetsLoaded() {
  FillMonsterPools();
  SceneCardMission::OnAllAssetsLoaded();
}

void WordCardMission::FillMonsterPools() {
  CardMonsterLoading::FillPool(monsterPool, monsterPrefabPath, maxPoolCapacity, "WordCardMission");
}

// ---- playing ----------------------------------------------------------------

void WordCardMission::InitGameMode() {
  Vehicle* car = vehicle.get();
  auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get());
  // The cast also gives null for a missing mode, so this one test covers both; nothing is
  // connected then.
  if (!car || !battle) return;
  CardMonsterLoading::CheckPoolSize(monsterPool, maxPoolCapacity);

  const CardMonsterLoading::Stand stand = CardMonsterLoading::RoadStand(*car, monsterLead);
  if (auto* word = dynamic_cast<WordCardBattleMode*>(battle)) word->SetMonsterPool(monsterPool);
  battle->Init(car, GetCurrentGame(), IsLastGame(), stand.position, stand.rotation);
  ConnectGameMode(true);
}

void WordCardMission::Unload(std::function<void()> onUnloaded) {
  // The running game holds monsterPool by reference and puts its monsters back into it, so it has
  // to end while they still exist.
  CardMonsterLoading::EndPoolGame(gameMode.get());
  CardMonsterLoading::DestroyPool(monsterPool);
  SceneCardMission::Unload(std::move(onUnloaded));
}
