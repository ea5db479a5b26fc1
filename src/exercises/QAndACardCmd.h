#pragma once
// The question-and-answer card's command, as the HUD drives it (the lives)
// and the course map starts a word card (the card and its word). A
// stand-in until the exercise is built: it records each call in `calls`
// (the card by its index, the word by its English text, "none" when absent).

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "framework/module/StandInCalls.h"

class QAndACardCmd {
 public:
  static QAndACardCmd& inst();                         // made on first use, reset with the statics

  void SetDecreaseLife(float life, float totalLife);   // the lives as the HUD forwards them
  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> word);   // the card and its word

  StandInCalls calls{"QAndACardCmd"};
};
