#pragma once
// WordCardMission: the mission of a word card. Its games read the card's
// word (after the speaker, alone, and over the unit's words in the review)
// against card monsters that roam before the vehicle. The review game
// drills up to eight words of the unit's unlocked word cards in random
// order, and is left out when there are none.
//
// The monsters are the built-in template "Prefabs/WordMonster": six of
// them are made, asleep, once every package is in, and live in
// `monsterPool` until the unload destroys them. Every word battle takes
// the list by reference, sends its monsters out from the front and gives
// the dead ones back at the end; when a game ends, by a win, a retry or an
// exit, the mode puts the living ones back too and lets go of the list, so
// the next game finds all six again. No monster is made or destroyed
// during a game. A pool that is not six strong is logged and played as it
// is. A game stands on the road monsterLead beyond the vehicle's stop,
// facing back at it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "missions/GameType.h"
#include "missions/core/SceneCardMission.h"

class WordCardMission : public SceneCardMission {
 public:
  static constexpr int ReviewWordCount = 8;
  static constexpr const char* monsterPrefabPath = "Prefabs/WordMonster";

  /// The games of `gamesProfile` in order, on the card's scene and road.
  WordCardMission(const std::vector<GameType>& gamesProfile, ContentRef<WordData> wordData, std::string sceneName,
                  std::string pathName);

  ContentRef<WordData> wordData;                     // the card's own word
  std::vector<engine::SceneObject*> monsterPool;     // the sleeping monsters; a running game holds it by reference
  const int maxPoolCapacity = 6;

  std::shared_ptr<GameMode> CreateGameMode() override;   // the word mode of the game's type; none for another
  void Load() override;                                   // registers the monsters' component kinds first
  void Unload(std::function<void()> onUnloaded) override; // the game ended, the pool destroyed, then the base's

 protected:
  void InitGameMode() override;
  void BuildAssetList() override;                         // the base five: a bar of 150
  void OnAllAssetsLoaded() override;                      // FillMonsterPools, then the base's
  /// maxPoolCapacity sleeping objects of monsterPrefabPath into monsterPool (none, logged, when it cannot be made).
  void FillMonsterPools();

 private:
  void BuildGames(const std::vector<GameType>& gamesProfile);
};
