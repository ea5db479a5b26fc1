#pragma once
// The sentence follow-read exercise's command, as the course map starts a
// phrase card: the card and its phrase.
// A stand-in until the exercise is built: it records each call in `calls`
// (the card by its index, the record by its English text, "none" when absent).

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "framework/module/StandInCalls.h"

class SentenceFollowReadCmd {
 public:
  static SentenceFollowReadCmd& inst();   // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<PhraseData> phrase);   // the card and its phrase

  StandInCalls calls{"SentenceFollowReadCmd"};
};
