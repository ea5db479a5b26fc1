#pragma once
// WordDirectReadMode: the child reads the word alone (GameType 5). Its
// guide key and video are shared with the review read, so the guide plays
// once before whichever of the two comes first.

#include "missions/modes/WordCardBattleMode.h"

class WordDirectReadMode : public WordCardBattleMode {
 public:
  static constexpr const char* GuideKey = "WordDirectRead";
  static constexpr const char* GuideVideo = "guide/word_direct_read.mp4";

  GameType GetGameType() const override { return GameType::WordDirectRead; }
  std::string GetGuideVideo() const override { return GuideVideo; }
  std::string GetGuideKey() const override { return GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }
  int GetMonsterCount() const override { return 3; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/自己读"; }
};
