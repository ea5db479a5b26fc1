#pragma once
// PhraseReviewReadMode: the monster cycles through the review phrases
// (GameType 12) until its hit points are gone. The count is
// ceil(hp / hitDamage) in single precision: 13 at full, fewer when the
// card's earlier games hit the monster; a monster with no hit points left
// still asks for one pass. The phrase moves on after a pass only.
// Shares the direct read's guide.

#include <vector>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "missions/modes/PhraseDirectReadMode.h"

class PhraseReviewReadMode : public PhraseBattleMode {
 public:
  std::vector<ContentRef<PhraseData>> phrases;      // from the phrase-list item; one or more

  GameType GetGameType() const override { return GameType::PhraseReviewRead; }
  std::string GetGuideVideo() const override { return PhraseDirectReadMode::GuideVideo; }
  std::string GetGuideKey() const override { return PhraseDirectReadMode::GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/发现一大波破坏兽，迎接挑战！"; }

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;           // the list, and its first phrase onto the monster
  int GetRemainingCount() const override;
  int GetPhraseIndex() const;                       // correctCount modulo the number of phrases

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/自己读"; }
  void BeginTurn() override;                        // the phrase of GetPhraseIndex, then the base's events
};
