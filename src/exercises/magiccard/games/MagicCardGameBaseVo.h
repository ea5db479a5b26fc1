#pragma once
// One entry of a magic card's game list: which game to play. The word and
// phrase entries add the card's record the game plays on.

#include "missions/GameType.h"

namespace Vesk::MagicCard {

class MagicCardGameBaseVo {
 public:
  explicit MagicCardGameBaseVo(GameType game) : game(game) {}
  virtual ~MagicCardGameBaseVo() = default;

  GameType game;
};

}  // namespace Vesk::MagicCard
