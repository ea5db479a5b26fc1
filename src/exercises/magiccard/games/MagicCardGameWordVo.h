#pragma once
// A word game of a magic card: the game and the card's word. The entry
// shares the word with the card table, so the word stays readable for as
// long as a game plays on it.

#include <memory>
#include <utility>

#include "content/WordData.h"
#include "exercises/magiccard/games/MagicCardGameBaseVo.h"

namespace Vesk::MagicCard {

class MagicCardGameWordVo : public MagicCardGameBaseVo {
 public:
  MagicCardGameWordVo(GameType game, std::shared_ptr<WordData> data)
      : MagicCardGameBaseVo(game), data(std::move(data)) {}

  std::shared_ptr<WordData> data;
};

}  // namespace Vesk::MagicCard
