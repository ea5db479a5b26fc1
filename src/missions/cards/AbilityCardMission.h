#pragma once
// AbilityCardMission: the mission of an ability card, a test of the
// child's level. Each game of the card's profile is one of four tests
// (reading words, reading phrases, translating words, translating
// phrases) where every item gets a single scored reading; instead of a
// score the mission keeps each game's share of right answers in
// `abilityResults` and hands that table to the HUD when the card is done.
//
// The phrase tests fight two monsters from the content store ("monster/
// {name}.ab", the card's first two monster names): the direct read meets
// the first, the translate read the second. A mushroom or crystal prop
// ("component/{name}.ab", drawn when the package list is made) stands
// beside them on a stop with two spawn places. All three are made once,
// when their packages arrive, and wait out of sight at (-999, -999, -999)
// until a game places them. The word tests send out word monsters from
// two pools of three sleeping built-in objects ("Prefabs/WordMonster" for
// reading, "Prefabs/WordMonsterTranslation" for translating), made once
// every package is in and held by a running game by reference.
//
// A card without two distinct monster names fails its load before
// anything loads: with one name twice both packages would land on the
// first monster. A game type listed twice keeps its later result. A
// retry starts with an empty table; the completion sends no fail count
// and leaves the lives on screen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "missions/GameType.h"
#include "missions/GameTypeScores.h"
#include "missions/cards/CardMonsterLoading.h"
#include "missions/core/SceneCardMission.h"
#include "platform/core/Object.h"

class AbilityCardMission : public SceneCardMission {
 public:
  static constexpr int maxPoolCapacity = 3;
  static constexpr const char* wordMonsterPrefabPath = "Prefabs/WordMonster";
  static constexpr const char* translationMonsterPrefabPath = "Prefabs/WordMonsterTranslation";
  static constexpr float ParkedCoordinate = CardMonsterLoading::ParkedCoordinate;   // x, y and z out of sight

  /// The games of `gamesProfile` in order, on the card's scene and road, against monsterNames[0] and [1].
  AbilityCardMission(const std::vector<GameType>& gamesProfile, std::vector<ContentRef<WordData>> wordDatas,
                     std::vector<ContentRef<WordData>> tsWordDatas, std::vector<ContentRef<PhraseData>> phraseDatas,
                     std::vector<ContentRef<PhraseData>> tsPhraseDatas, std::string sceneName, std::string pathName,
                     std::vector<std::string> monsterNames);

  std::vector<ContentRef<WordData>> wordDatas;
  std::vector<ContentRef<WordData>> tsWordDatas;       // the words of the translation test
  std::vector<ContentRef<PhraseData>> phraseDatas;
  std::vector<ContentRef<PhraseData>> tsPhraseDatas;   // the phrases of the translation test
  std::vector<std::string> monsterNames;
  std::string firstMonsterName;                        // monsterNames[0], or "" without one
  std::string secondMonsterName;                       // monsterNames[1], or "" without one
  std::vector<engine::SceneObject*> wordMonsterPool;          // the reading test's sleeping monsters
  std::vector<engine::SceneObject*> translationMonsterPool;   // the translating test's sleeping monsters
  core::WeakRef<engine::SceneObject> firstMonster;     // made when its package arrives; carries the Monster
  core::WeakRef<engine::SceneObject> secondMonster;
  core::WeakRef<engine::SceneObject> mushroomObject;   // the prop; its last child is the explosion
  GameTypeScores abilityResults;                       // share of right answers of each finished game

  std::shared_ptr<GameMode> CreateGameMode() override;   // the ability mode of the game's type; none for another
  /// Fails at once (the standard alert) without two distinct monster names; else registers the monsters'
  /// component kinds and loads.
  void Load() override;
  /// The running word game ended, both pools, both monsters and the prop destroyed, then the base's.
  void Unload(std::function<void()> onUnloaded) override;
  void StartMission(bool isFirstStart) override;          // the base's, then an empty result table
  void Complete() override;                                // "openMissionCompletedUI" [abilityResults]

 protected:
  void InitGameMode() override;
  void BuildAssetList() override;                         // the base five, two monsters (30 each), the prop (25)
  void OnAllAssetsLoaded() override;                      // FillMonsterPools, then the base's
  /// "component/{0}.ab" with one of ResourcesDefine::mushroomNames drawn at random.
  std::string GetComponentBundlePath();
  void OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  void OnComponentBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  /// maxPoolCapacity sleeping objects of each word-monster template into its pool.
  void FillMonsterPools();
  void OnAbilityResult(GameType game, float share);      // the game's entry in abilityResults, replacing any

 private:
  void BuildGames(const std::vector<GameType>& gamesProfile);

  CardMonsterLoading::BuiltInTemplate m_fart;             // the monsters' taunt cloud
};
