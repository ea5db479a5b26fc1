#pragma once
// TranslationCardMission: the mission of a translation card, where the
// child sees the Chinese and says the English. The card's words are
// drilled three at a time against the pooled translation word monsters
// (the built-in "Prefabs/WordMonsterTranslation", six of them, made once
// every package is in); each phrase is a game of its own against a
// monster from the content store ("monster/{name}.ab", the card's
// monsterNames in phrase order). Words and phrases are played in a random
// order drawn once, when the mission is made.
//
// Every phrase has its own PhraseMonster, even when two phrases name the
// same package: a package that arrives goes to the first phrase monster of
// its path still without an object. The loader hands a path asked for a
// second time the package it already holds, so that package sits in two
// assets and is unloaded once. A card whose monsterNames is shorter than
// its phrases fails its load before anything loads.
//
// The phrase monsters wait out of sight at (-999, -999, -999) until their
// game places them; the unload destroys them and the pool. A pool that is
// not six strong is logged and played as it is. Every game stands on the
// road monsterLead beyond the vehicle's stop, facing back at it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "missions/GameType.h"
#include "missions/cards/CardMonsterLoading.h"
#include "missions/core/GameItem.h"
#include "missions/core/SceneCardMission.h"
#include "platform/core/Object.h"

/// One phrase of a translation card and the monster it is played against.
struct PhraseMonster {
  std::string monsterName;                           // "monster/{monsterName}.ab"
  core::WeakRef<engine::SceneObject> monsterObject;  // none until its package arrives
  ContentRef<PhraseData> phraseData;
  std::shared_ptr<PhraseGameItem> gameItem;          // the phrase's game, set when the games are built
};

class TranslationCardMission : public SceneCardMission {
 public:
  static constexpr int WordsPerGame = 3;
  static constexpr float ParkedCoordinate = CardMonsterLoading::ParkedCoordinate;   // x, y and z out of sight

  /// The games of `gamesProfile` in order, on the card's scene and road; phrase i fights "monster/{monsterNames[i]}.ab".
  TranslationCardMission(const std::vector<GameType>& gamesProfile, std::vector<ContentRef<WordData>> wordDatas,
                         std::vector<ContentRef<PhraseData>> phraseDatas, std::string sceneName, std::string pathName,
                         std::vector<std::string> monsterNames);

  std::vector<ContentRef<WordData>> wordDatas;
  std::vector<ContentRef<PhraseData>> phraseDatas;
  std::vector<std::string> monsterNames;
  std::vector<engine::SceneObject*> monsterPool;     // the sleeping word monsters; a word game holds it by reference
  const int maxPoolCapacity = 6;
  std::vector<PhraseMonster> phraseMonsters;         // one per phrase (as far as there are names), in phrase order

  std::shared_ptr<GameMode> CreateGameMode() override;   // TranslationPhraseMode, TranslationWordMode; none for another
  /// Fails at once (the standard alert) when a phrase has no monster name; else registers the monsters'
  /// component kinds and loads.
  void Load() override;
  /// The running word game ended, the pool and the phrase monsters destroyed, then the base's.
  void Unload(std::function<void()> onUnloaded) override;

  /// Whether `phraseMonster`'s game is the current one.
  bool IsCurrentGameMonster(const PhraseMonster& phraseMonster) const;

 protected:
  void InitGameMode() override;
  void BuildAssetList() override;                         // the base five, then one monster (30) per phrase
  void OnAllAssetsLoaded() override;                      // FillMonsterPools, then the base's
  void OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  /// maxPoolCapacity sleeping objects of "Prefabs/WordMonsterTranslation" into monsterPool.
  void FillMonsterPools();

 private:
  void BuildGames(const std::vector<GameType>& gamesProfile);

  CardMonsterLoading::BuiltInTemplate m_fart;             // the phrase monsters' taunt cloud
};
