#pragma once
// PhraseTranslateReadMode: the card shows the translation and the child
// says the English phrase (GameType 11).

#include "missions/modes/PhraseBattleMode.h"

class PhraseTranslateReadMode : public PhraseBattleMode {
 public:
  GameType GetGameType() const override { return GameType::PhraseTranslateRead; }
  std::string GetGuideVideo() const override { return "guide/phrase_translate_read.mp4"; }
  std::string GetGuideKey() const override { return "PhraseTranslateRead"; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/翻译题"; }
};
