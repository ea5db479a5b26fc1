#pragma once
// AbilityWordTranslateReadMode: the ability test's translation of words
// (GameType 2): the child sees the Chinese meaning and says the English.
// While a monster is held its tip shows the Chinese only; from the score
// to the next turn the English shows beside it. The guide has a key of its
// own but the translation word game's video, so a child may see that
// video twice.

#include "missions/modes/AbilityWordBattleMode.h"

class AbilityWordTranslateReadMode : public AbilityWordBattleMode {
 public:
  static constexpr const char* GuideKey = "AbilityWordTranslateRead";
  static constexpr const char* GuideVideo = "guide/translation_word.mp4";

  GameType GetGameType() const override { return GameType::AbilityWordTranslateRead; }
  std::string GetGuideVideo() const override { return GuideVideo; }
  std::string GetGuideKey() const override { return GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }
  bool ShowsEnglishTip() const override { return false; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/翻译题"; }
};
