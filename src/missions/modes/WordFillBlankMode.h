#pragma once
// WordFillBlankMode: the child spells the word from its letter keys
// (GameType 7).

#include "missions/modes/FillBlankBattleMode.h"

class WordFillBlankMode : public FillBlankBattleMode {
 public:
  GameType GetGameType() const override { return GameType::WordFillBlank; }
};
