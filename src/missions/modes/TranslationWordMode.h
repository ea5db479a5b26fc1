#pragma once
// TranslationWordMode: over a list of words (GameType 14), the child sees
// the Chinese meaning and says the English word. While a monster is held
// its tip shows the Chinese only; from the score to the next turn it
// shows the English beside it. Words come in as in the review read, while
// fewer than GetMonsterCount monsters live; a word has at most two living
// monsters.

#include <vector>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "missions/modes/WordCardBattleMode.h"

class TranslationWordMode : public WordCardBattleMode {
 public:
  std::vector<ContentRef<WordData>> words;          // from the word-list item, in its order
  int wordIndex = 0;                                // the next word to send out
  int maxCopiesPerWord = 2;                         // living monsters one word may have

  GameType GetGameType() const override { return GameType::TranslationWord; }
  std::string GetGuideVideo() const override { return "guide/translation_word.mp4"; }
  std::string GetGuideKey() const override { return "TranslationWord"; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }
  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;           // the list, then one monster for each of its first words
  bool IsComplete() const override;                 // no monster left and every word sent out
  int GetMonsterCount() const override;             // min(3, words)
  bool CanAddMonster() const override;              // also fewer than maxCopiesPerWord of the word
  bool ShowsEnglishTip() const override { return false; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/翻译题"; }
  void NextTurn() override;                         // tip hidden, the refill, then the base's turn
};
