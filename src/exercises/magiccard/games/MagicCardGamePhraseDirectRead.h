#pragma once
// The phrase game read by yourself (game 10): it never ends by itself.

#include <string>

#include "exercises/magiccard/games/MagicCardGamePhraseBase.h"

namespace Vesk::MagicCard {

class MagicCardGamePhraseDirectRead : public MagicCardGamePhraseBase {
 public:
  GameType gameType() const override { return GameType::PhraseDirectRead; }
  std::string prologue() const override { return "Dialogs/自己读"; }
  bool isCompleteGame() const override { return false; }
  std::string guideURL() const override { return "guide/quick_phrase_direct_read.mp4"; }
};

}  // namespace Vesk::MagicCard
