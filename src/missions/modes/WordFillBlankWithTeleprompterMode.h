#pragma once
// WordFillBlankWithTeleprompterMode: the spelling game whose window colours
// the letters still to type (GameType 8). It shares the plain game's guide.

#include "missions/modes/FillBlankBattleMode.h"

class WordFillBlankWithTeleprompterMode : public FillBlankBattleMode {
 public:
  GameType GetGameType() const override { return GameType::WordFillBlankWithTeleprompter; }
};
