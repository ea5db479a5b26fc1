#pragma once
// The word game read by yourself (game 5): a press locks the monster and
// opens the microphone at once. It never ends by itself: every right
// answer brings the monster back with the same word.

#include <string>

#include "exercises/magiccard/games/MagicCardGameWordBase.h"

namespace Vesk::MagicCard {

class MagicCardGameWordDirectRead : public MagicCardGameWordBase {
 public:
  GameType gameType() const override { return GameType::WordDirectRead; }
  std::string prologue() const override { return "Dialogs/自己读"; }
  bool isCompleteGame() const override { return false; }
  std::string guideURL() const override { return "guide/quick_word_direct_read.mp4"; }

  /// In WaitStart: Answering, crow off, the monster locks and grows, "attackTrigger" true.
  void SelectedCardMono(engine::SceneObject* selected) override;
};

}  // namespace Vesk::MagicCard
