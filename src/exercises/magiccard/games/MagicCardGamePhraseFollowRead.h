#pragma once
// The phrase game read after the model (game 9): the HUD plays the
// phrase first. Two right answers pass the game.

#include <string>

#include "exercises/magiccard/games/MagicCardGamePhraseBase.h"

namespace Vesk::MagicCard {

class MagicCardGamePhraseFollowRead : public MagicCardGamePhraseBase {
 public:
  static constexpr int RightToPass = 2;

  GameType gameType() const override { return GameType::PhraseFollowRead; }
  std::string prologue() const override { return "Dialogs/跟着读"; }
  bool isCompleteGame() const override { return rightCount == RightToPass; }
  std::string guideURL() const override { return "guide/quick_phrase_follow_read.mp4"; }
};

}  // namespace Vesk::MagicCard
