#pragma once
// PhraseDirectReadMode: the child reads the phrase alone (GameType 10).
// Its guide key and video are shared with the review read.

#include "missions/modes/PhraseBattleMode.h"

class PhraseDirectReadMode : public PhraseBattleMode {
 public:
  static constexpr const char* GuideKey = "PhraseDirectRead";
  static constexpr const char* GuideVideo = "guide/phrase_direct_read.mp4";

  GameType GetGameType() const override { return GameType::PhraseDirectRead; }
  std::string GetGuideVideo() const override { return GuideVideo; }
  std::string GetGuideKey() const override { return GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/自己读"; }
};
