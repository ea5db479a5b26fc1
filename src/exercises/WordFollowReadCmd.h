#pragma once
// The word follow-read exercise's command, as the course map starts a word
// card (or a translation or ability card, with no word).
// A stand-in until the exercise is built: it records each call in `calls`
// (the card by its index, the record by its English text, "none" when absent).

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "framework/module/StandInCalls.h"

class WordFollowReadCmd {
 public:
  static WordFollowReadCmd& inst();   // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> word);   // the card and its word

  StandInCalls calls{"WordFollowReadCmd"};
};
