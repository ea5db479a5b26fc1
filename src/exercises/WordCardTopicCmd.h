#pragma once
// The word card topic's command (the fill-in-the-blank exercise), as the
// HUD drives it: the word to start with or without tips, the game counter
// and the lives. A stand-in until the exercise is built: it records each
// call in `calls` (records by their English text).

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "framework/module/StandInCalls.h"

class WordCardTopicCmd {
 public:
  static WordCardTopicCmd& inst();                     // made on first use, reset with the statics

  void FillBlankInit(ContentRef<WordData> data);       // the word, without tips
  void FillBlankTips(ContentRef<WordData> data);       // the word, with tips
  void SetCounter(int counter);                        // the game counter
  void SetDecreaseLife(float life, float totalLife);   // the lives as the HUD forwards them

  StandInCalls calls{"WordCardTopicCmd"};
};
