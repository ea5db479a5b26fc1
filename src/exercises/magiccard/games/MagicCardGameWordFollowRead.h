#pragma once
// The word game read after the model (game 4): a press locks the monster
// and plays the word; the microphone opens only once the word has played
// and the finger is still down. Letting go earlier cancels the turn. Two
// right answers pass the game.

#include <memory>
#include <string>

#include "exercises/magiccard/games/MagicCardGameWordBase.h"

class SoundTask;

namespace Vesk::MagicCard {

class MagicCardGameWordFollowRead : public MagicCardGameWordBase {
 public:
  static constexpr int RightToPass = 2;

  MagicCardGameWordFollowRead();
  ~MagicCardGameWordFollowRead() override;

  std::shared_ptr<SoundTask> soundTask;   // the word playing after a press, or null

  GameType gameType() const override { return GameType::WordFollowRead; }
  std::string prologue() const override { return "Dialogs/跟着读"; }
  bool isCompleteGame() const override { return rightCount == RightToPass; }
  std::string guideURL() const override { return "guide/quick_word_follow_read.mp4"; }

  /// In WaitStart: Selected, crow off, the monster grows and locks, the word plays.
  void SelectedCardMono(engine::SceneObject* selected) override;
  /// Also in Selected: the word stops, the monster roams again at its size, head tip hidden; WaitStart.
  void UnselectedCardMono() override;
  void EndGame() override;   // also stops the word

 private:
  void OnWordPlayed();       // Selected: Answering and "attackTrigger" true
  void StopWord();
};

}  // namespace Vesk::MagicCard
