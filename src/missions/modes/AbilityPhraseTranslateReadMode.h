#pragma once
// AbilityPhraseTranslateReadMode: the ability test's translate read of
// phrases (GameType 3): the card shows the translation and the child says
// the English. Its guide has a key of its own but the phrase translate
// read's video, so a child may see that video twice.

#include "missions/modes/AbilityPhraseBattleMode.h"

class AbilityPhraseTranslateReadMode : public AbilityPhraseBattleMode {
 public:
  static constexpr const char* GuideKey = "AbilityPhraseTranslateRead";
  static constexpr const char* GuideVideo = "guide/phrase_translate_read.mp4";

  GameType GetGameType() const override { return GameType::AbilityPhraseTranslateRead; }
  std::string GetGuideVideo() const override { return GuideVideo; }
  std::string GetGuideKey() const override { return GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/翻译题"; }
};
