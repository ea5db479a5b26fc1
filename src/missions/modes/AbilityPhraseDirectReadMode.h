#pragma once
// AbilityPhraseDirectReadMode: the ability test's direct read of phrases
// (GameType 1). It shares the phrase direct read's guide: a child who has
// seen one of them sees no guide before the other.

#include "missions/modes/AbilityPhraseBattleMode.h"
#include "missions/modes/PhraseDirectReadMode.h"

class AbilityPhraseDirectReadMode : public AbilityPhraseBattleMode {
 public:
  GameType GetGameType() const override { return GameType::AbilityPhraseDirectRead; }
  std::string GetGuideVideo() const override { return PhraseDirectReadMode::GuideVideo; }
  std::string GetGuideKey() const override { return PhraseDirectReadMode::GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/发现一大波破坏兽，迎接挑战！"; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/自己读"; }
};
