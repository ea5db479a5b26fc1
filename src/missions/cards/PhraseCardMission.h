#pragma once
// PhraseCardMission: the mission of a phrase card. Its games read the
// card's sentence against one monster from the content store ("monster/
// {name}.ab"), with a mushroom or crystal prop ("component/{name}.ab",
// drawn when the package list is made) growing beside it on every failed
// reading. The review game drills up to three sentences of the unit's
// unlocked phrase cards, or the card's own when there are none.
//
// The monster and the prop are made once, when their packages arrive, and
// wait out of sight at (-999, -999, -999) until a game places them; every
// phrase game of the card reuses them. A stop with two or more spawn
// places puts the monster on the first and the prop on the second; with
// fewer, the monster stands on the road monsterLead beyond the stop,
// facing it, and the game plays without a prop. The monster's hit points
// carry over from game to game and are full again at every start.
//
// A monster package whose first asset is no object, or an object without
// a Monster, and a component package whose first asset is no object, fail
// the load. The built-in taunt cloud and explosion are the app's own: one
// that cannot be made is logged and the game plays without it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "missions/GameType.h"
#include "missions/cards/CardMonsterLoading.h"
#include "missions/core/SceneCardMission.h"

class Monster;

class PhraseCardMission : public SceneCardMission {
 public:
  static constexpr int ReviewPhraseCount = 3;
  static constexpr float ParkedCoordinate = CardMonsterLoading::ParkedCoordinate;   // x, y and z out of sight

  /// The games of `gamesProfile` in order, on the card's scene and road, against the monster package `monsterName`.
  PhraseCardMission(const std::vector<GameType>& gamesProfile, ContentRef<PhraseData> phraseData,
                    std::string sceneName, std::string pathName, std::string monsterName);

  ContentRef<PhraseData> phraseData;                 // the card's own sentence
  std::string monsterName;
  core::WeakRef<engine::SceneObject> monsterObject;  // made when its package arrives; carries the Monster
  core::WeakRef<engine::SceneObject> mushroomObject; // the prop; its last child is the explosion

  std::shared_ptr<GameMode> CreateGameMode() override;   // the phrase mode of the game's type; none for another
  void Load() override;                                   // registers the monster's component kinds first
  void Unload(std::function<void()> onUnloaded) override; // blood bar hidden, monster and prop destroyed, then the base's
  void StartMission(bool isFirstStart) override;          // the base's, then the monster's hit points full
  /// The base's; losing the last life also hides the sentence popup and the monster's blood bar at once.
  bool LoseLife(int damage, float delay) override;

  Monster* monster() const;                               // the monster object's Monster, or none

 protected:
  void InitGameMode() override;
  void BuildAssetList() override;                         // the base five, the monster (30) and the prop (25)
  /// "component/{0}.ab" with one of ResourcesDefine::mushroomNames drawn at random.
  std::string GetComponentBundlePath();
  void OnMonsterBundleLoaded(std::shared_ptr<engine::ContentPackage> package);
  void OnComponentBundleLoaded(std::shared_ptr<engine::ContentPackage> package);

 private:
  void BuildGames(const std::vector<GameType>& gamesProfile);

  CardMonsterLoading::BuiltInTemplate m_fart;             // the monster's taunt cloud
};
