#pragma once
// AbilityWordDirectReadMode: the ability test's direct read of words
// (GameType 0). It shares the word direct read's guide: a child who has
// seen one of them sees no guide before the other.

#include "missions/modes/AbilityWordBattleMode.h"
#include "missions/modes/WordDirectReadMode.h"

class AbilityWordDirectReadMode : public AbilityWordBattleMode {
 public:
  GameType GetGameType() const override { return GameType::AbilityWordDirectRead; }
  std::string GetGuideVideo() const override { return WordDirectReadMode::GuideVideo; }
  std::string GetGuideKey() const override { return WordDirectReadMode::GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/发现一大波破坏兽，迎接挑战！"; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/自己读"; }
};
