/*
 * Holds one list of GameType values per kind of mission and pairs each with a JSON key, so a
 * generic record reader can fill the struct.
 */
#pragma once
// Which games a mission of each kind of card plays, in order.

#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"
#include "missions/GameType.h"

struct GameProfile {
  std::vector<GameType> wordGames;
  std::vector<GameType> phraseGames;
  std::vector<GameType> translationGames;
  std::vector<GameType> coursewareGames;
  std::vector<GameType> rolePlayGames;
  std::vector<GameType> challengeGames;
  std::vector<GameType> abilityGames;

  // Each key matches its member's name and is the stored spelling: after renaming a key,
  // JsonRecordReader skips lists stored under the old one and leaves the member empty.
  static auto jsonFields() {
    return std::tuple{JsonField{"wordGames", &GameProfile::wordGames},
                      JsonField{"phraseGames", &GameProfile::phraseGames},
                      JsonField{"translationGames", &GameProfile::translationGames},
                      JsonField{"coursewareGames", &GameProfile::coursewareGames},
                      JsonField{"rolePlayGames", &GameProfile::rolePlayGames},
                      JsonField{"challengeGames", &GameProfile::challengeGames},
                      JsonField{"abilityGames", &GameProfile::abilityGames}};
  }
};
