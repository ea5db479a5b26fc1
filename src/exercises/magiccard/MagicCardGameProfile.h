#pragma once
// The games a scanned card plays, in order: one list for word mode (games
// 4 and 5) and one for phrase mode (games 9 and 10). Read from the
// built-in resource "magicCardGameProfile" when the manager is added.

#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"
#include "missions/GameType.h"

struct MagicCardGameProfile {
  std::vector<GameType> wordGames;
  std::vector<GameType> phraseGames;

  static auto jsonFields() {
    return std::tuple{JsonField{"wordGames", &MagicCardGameProfile::wordGames},
                      JsonField{"phraseGames", &MagicCardGameProfile::phraseGames}};
  }
};
