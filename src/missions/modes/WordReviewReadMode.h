#pragma once
// WordReviewReadMode: the direct read over the card's review words
// (GameType 6). Up to three words are out at the start, one monster each;
// after every reading a further word comes in while fewer than three
// monsters live. A word has at most two living monsters. The game is won
// when every word was sent out and no monster is left. Shares the direct
// read's guide.

#include <vector>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "missions/modes/WordDirectReadMode.h"

class WordReviewReadMode : public WordCardBattleMode {
 public:
  std::vector<ContentRef<WordData>> words;          // from the word-list item, in its order
  int wordIndex = 0;                                // the next word to send out
  int maxCopiesPerWord = 2;                         // living monsters one word may have
  int refillLimit = 3;                              // a new word comes in while fewer live

  GameType GetGameType() const override { return GameType::WordReviewRead; }
  std::string GetGuideVideo() const override { return WordDirectReadMode::GuideVideo; }
  std::string GetGuideKey() const override { return WordDirectReadMode::GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/发现一大波破坏兽，迎接挑战！"; }
  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;           // the list, then one monster for each of its first words
  bool IsComplete() const override;                 // no monster left and every word sent out
  int GetMonsterCount() const override;             // min(3, words)
  bool CanAddMonster() const override;              // also fewer than maxCopiesPerWord of the word

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/自己读"; }
  void NextTurn() override;                         // the refill, then the base's turn
};
