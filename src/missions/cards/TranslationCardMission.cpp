/*
 * Turns a card's phrases and words into a shuffled run of translation games and gives each phrase
 * a monster of its own, while word games share a pool. The phraseMonsters records tie it together:
 * the constructor pairs each phrase with a monster name, BuildGames adds the game, and
 * OnMonsterBundleLoaded adds the object. InitGameMode finds the current game's record and hands
 * its monster to the mode. Unload ends the game before it destroys the monsters, then clears the
 * records.
 */
#include "missions/cards/TranslationCardMission.h"

#include <algorithm>
#include <utility>

#include "exercises/magiccard/CardMonsterComponents.h"
#include "framework/utils/ResourcesDefine.h"
#include "framework/utils/UtilsText.h"
#include "missions/modes/TranslationPhraseMode.h"
#include "missions/modes/TranslationWordMode.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"
#include "server/services/EncryptDefine.h"
#include "world/monster/MonsterComponents.h"
#include "world/vehicle/Vehicle.h"

using CardMonsterLoading::IsUsable;
using CardMonsterLoading::MonsterBundlePath;

TranslationCardMission::TranslationCardMission(const std::vector<GameType>& gamesProfile,
                                               std::vector<ContentRef<WordData>> wordDatas,
                                               std::vector<ContentRef<PhraseData>> phraseDatas, std::string sceneName,
                                               std::string pathName, std::vector<std::string> monsterNames)
    : SceneCardMission(std::move(sceneName), std::move(pathName)),
      wordDatas(std::move(wordDatas)),
      phraseDatas(std::move(phraseDatas)),
      monsterNames(std::move(monsterNames)),
      m_fart(ResourcesDefine::MONSTER_FART, "TranslationCardMission") {
  // A phrase without a name gets no monster; Load refuses such a card.
  const std::size_t named = std::min(this->phraseDatas.size(), this->monsterNames.size());
  // The this-> matters: the parameters of the same names have been moved from by now. Three
  // phrases with two names give two records. Object and game start empty, and the records must
  // exist before BuildGames, which searches them.
  for (std::size_t i = 0; i < named; ++i) phraseMonsters.push_back({this->monsterNames[i], {}, this->phraseDatas[i], nullptr});
  BuildGames(gamesProfile);
}

// A phrase entry in the profile becomes one game per phrase, and a word entry one game per group
// of WordsPerGame words. Both are drawn from copies, so the card's own lists keep their order.
void TranslationCardMission::BuildGames(const std::vector<GameType>& gamesProfile) {
  for (GameType type : gamesProfile) {
    if (type == GameType::TranslationPhrase) {
      std::vector<ContentRef<PhraseData>> left = phraseDatas;
      for (ContentRef<PhraseData>& phrase : Utils::RandomHave(left, static_cast<int>(left.size()))) {
        auto item = std::make_shared<PhraseGameItem>(type, phrase);
        games.push_back(item);
        // The phrase's own monster: by record, the first not yet given a game (a record listed twice has two).
        const std::shared_ptr<PhraseData> record = phrase.lock();
        // With phrases A, B, A, the first A drawn takes record 0 and the second takes record 2,
        // because record 0 already has a game by then.
        auto owner = std::find_if(phraseMonsters.begin(), phraseMonsters.end(), [&](const PhraseMonster& m) {
          return !m.gameItem && m.phraseData.lock() == record;
        });
        if (owner != phraseMonsters.end()) owner->gameItem = item;
      }
    } else if (type == GameType::TranslationWord) {
      std::vector<ContentRef<WordData>> left = wordDatas;
      const std::vector<ContentRef<WordData>> drawn = Utils::RandomHave(left, static_cast<int>(left.size()));
      std::vector<ContentRef<WordData>> group;
      for (const ContentRef<WordData>& word : drawn) {
        group.push_back(word);
        if (static_cast<int>(group.size()) < WordsPerGame) continue;
        games.push_back(std::make_shared<WordListGameItem>(type, std::move(group)));
        // The vector was moved from just above; clearing it puts it back into a known empty state
        // before the next word.
        group.clear();
      }
      // Nothing is left over when the words divide evenly into groups, or when the card has no
      // words.
      if (group.empty()) continue;
      // The last group is topped up from the front of the drawn order.
      const std::size_t missing = static_cast<std::size_t>(WordsPerGame) - group.size();
      // If WordsPerGame were 4, six drawn words w0 to w5 would give w0 w1 w2 w3 and then w4 w5 w0
      // w1. The second bound stops the top-up at the number of drawn words, so a single word gives
      // only w0 w0 and the group stays short.
      for (std::size_t i = 0; i < missing && i < drawn.size(); ++i) group.push_back(drawn[i]);
      games.push_back(std::make_shared<WordListGameItem>(type, std::move(group)));
    }
  }
}

std::shared_ptr<GameMode> TranslationCardMission::CreateGameMode() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  if (!game) return nullptr;
  switch (game->game) {
    case GameType::TranslationPhrase: return std::make_shared<TranslationPhraseMode>();
    case GameType::TranslationWord: return std::make_shared<TranslationWordMode>();
    default: return nullptr;
  }
}

// Compares the game item itself and not the phrase, so two games on the same phrase record still
// find separate monsters. A record without a game never matches, since the current game is checked
// for null first.
bool TranslationCardMission::IsCurrentGameMonster(const PhraseMonster& phraseMonster) const {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  return game && phraseMonster.gameItem == game;
}

// ---- loading ----------------------------------------------------------------

void TranslationCardMission::Load() {
  // Two names for three phrases are refused before anything is registered or fetched. Three names
  // for two phrases pass, and the spare name is simply unused.
  if (monsterNames.size() < phraseDatas.size()) {
    core::Log::error(core::format("[TranslationCardMission] {0} phrases but {1} monster names: the card cannot be played",
                                  phraseDatas.size(), monsterNames.size()));
    OnLoadFailed();
    return;
  }
  // The phrase monsters' and the word monsters' templates name their component kinds.
  MonsterComponents::Register();
  CardMonsterComponents::Register();
  SceneCardMission::Load();
}

void TranslationCardMission::BuildAssetList() {
  AddBaseAssets();
  // One entry per record, even when two phrases name the same monster, because each arrival makes
  // an object for just one phrase.
  for (const PhraseMonster& phraseMonster : phraseMonsters)
    assets.emplace_back(MissionAssetKind::Monster, MonsterBundlePath(phraseMonster.monsterName), EncryptDefine::monster,
                        CardMonsterLoading::WhileAlive(this, &TranslationCardMission::OnMonsterBundleLoaded));
}

void TranslationCardMission::OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package) {
  // The handler is given no path, so it is read from the asset list, and that has to happen before
  // StoreBundle takes the package in.
  const std::string path = CardMonsterLoading::PendingBundlePath(assets);
  StoreBundle(package);
  // Two phrases may share a path, so the match also requires a record still without an object: the
  // first arrival serves the first phrase, the second the next.
  auto owner = std::find_if(phraseMonsters.begin(), phraseMonsters.end(), [&](const PhraseMonster& m) {
    return !m.monsterObject.get() && MonsterBundlePath(m.monsterName) == path;
  });
  if (owner == phraseMonsters.end()) {
    core::Log::error(core::format("[TranslationCardMission] no phrase waits for {0}", path));
    OnLoadFailed();
    return;
  }
  engine::SceneObject* object = InstantiateFirst(*package, "monster");
  if (!object || !CardMonsterLoading::ReadyMonster(*object, m_fart, "TranslationCardMission")) {
    OnLoadFailed();
    return;
  }
  // This also marks the record as served, so it must be set before LoadNextAsset can bring in
  // another package with the same path.
  owner->monsterObject = object;
  LoadNextAsset();
}

void TranslationCardMission::OnAllAssetsLoaded() {
  // The pool is filled before the base's completion step, so the word monsters are there when the
  // base carries on.
  FillMonsterPools();
  SceneCardMission::OnAllAssetsLoaded();
}

void TranslationCardMission::FillMonsterPools() {
  CardMonsterLoading::FillPool(monsterPool, ResourcesDefine::WORD_MONSTER_TRANSLATION, maxPoolCapacity,
                               "TranslationCardMission");
}

// ---- playing ----------------------------------------------------------------

void TranslationCardMission::InitGameMode() {
  Vehicle* car = vehicle.get();
  auto* battle = dynamic_cast<BattleGameMode*>(gameMode.get());
  if (!car || !battle) return;
  CardMonsterLoading::CheckPoolSize(monsterPool, maxPoolCapacity);

  // Phrase and word games use the same spot on the road, monsterLead from the vehicle. Either kind
  // of mode gets its monsters before Init receives that position.
  const CardMonsterLoading::Stand stand = CardMonsterLoading::RoadStand(*car, monsterLead);
  if (auto* word = dynamic_cast<TranslationWordMode*>(battle)) word->SetMonsterPool(monsterPool);
  if (auto* phrase = dynamic_cast<TranslationPhraseMode*>(battle)) {
    auto owner = std::find_if(phraseMonsters.begin(), phraseMonsters.end(),
                              [this](const PhraseMonster& m) { return IsCurrentGameMonster(m); });
    engine::SceneObject* object = owner != phraseMonsters.end() ? owner->monsterObject.get() : nullptr;
    // A phrase game with no matching record, or whose object is no longer usable, is given null
    // explicitly, so the mode has to cope without a monster.
    phrase->SetMonster(IsUsable(object) ? object : nullptr);
  }
  battle->Init(car, GetCurrentGame(), IsLastGame(), stand.position, stand.rotation);
  ConnectGameMode(true);
}

void TranslationCardMission::Unload(std::function<void()> onUnloaded) {
  // The game ends first, while the pool and the phrase monsters it may be using still exist.
  CardMonsterLoading::EndPoolGame(gameMode.get());
  CardMonsterLoading::DestroyPool(monsterPool);
  for (PhraseMonster& phraseMonster : phraseMonsters) {
    CardMonsterLoading::DestroyIfLive(phraseMonster.monsterObject);
    phraseMonster.phraseData.reset();
    phraseMonster.gameItem.reset();
  }
  phraseMonsters.clear();
  m_fart.Forget();
  // A package handed over twice (phrases sharing a monster) is the base's to unload once.
  for (auto it = assets.begin(); it != assets.end(); ++it) {
    // The first monster entry keeps the package and later entries holding the same one are
    // emptied: for packages A, B, A the third entry lets go. Emptied entries are skipped when the
    // outer loop reaches them. This must run before the base's Unload, which works on what remains
    // in the list.
    if (!it->bundle || it->kind != MissionAssetKind::Monster) continue;
    for (auto later = std::next(it); later != assets.end(); ++later)
      if (later->bundle == it->bundle) later->bundle.reset();
  }
  SceneCardMission::Unload(std::move(onUnloaded));
}
