#pragma once
// The short-sentence card's command, as the HUD drives it: the variant to
// start for a phrase, the speech state of its open view, the recognised
// answer, the game counter and the lives. A stand-in until the exercise is
// built: it records each call in `calls` (records by their English text).

#include <string>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "framework/module/StandInCalls.h"

class ShortSentenceCardCmd {
 public:
  static ShortSentenceCardCmd& inst();                 // made on first use, reset with the statics

  void EnableSpeech();                                 // the open view shows speech as running
  void SetRefAnswer(std::string Answer);               // the recognised text, for the open view
  void SetNormal();                                    // the open view back to its normal state
  void FollowReadInit(ContentRef<PhraseData> data);    // the phrase, follow-read variant
  void ReadSelfInit(ContentRef<PhraseData> data);      // the phrase, direct-read variant
  void TranslationInit(ContentRef<PhraseData> data);   // the phrase, translation variant
  void SetCounter(int counter);                        // the game counter
  void SetDecreaseLife(float life, float totalLife);   // the lives as the HUD forwards them

  StandInCalls calls{"ShortSentenceCardCmd"};
};
