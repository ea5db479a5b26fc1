#pragma once
// A phrase game of a magic card: the game and the card's phrase, shared
// with the card table like the word entry's word.

#include <memory>
#include <utility>

#include "content/PhraseData.h"
#include "exercises/magiccard/games/MagicCardGameBaseVo.h"

namespace Vesk::MagicCard {

class MagicCardGamePhraseVo : public MagicCardGameBaseVo {
 public:
  MagicCardGamePhraseVo(GameType game, std::shared_ptr<PhraseData> data)
      : MagicCardGameBaseVo(game), data(std::move(data)) {}

  std::shared_ptr<PhraseData> data;
};

}  // namespace Vesk::MagicCard
