#pragma once
// The short-sentence card's model: the map card and its sentence, the
// sentence of the phrase game now running (every text of the card comes
// from it), the child's coloured answer, the readings left and the avatar's
// lives. It lives for the whole run, so the counter, the lives and the
// sentence survive the window's close and reopen; content records are kept
// by ContentRef, so the card of a replaced map reads as absent.

#include <string>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "framework/proxy/IModel.h"

class ShortSentenceCardModel : public IModel {
 public:
  ContentRef<MapNode> CurrentCard;          // the map card being played
  ContentRef<PhraseData> CurrentSentence;   // the card's sentence as the map set it
  float CurrentLife = 100;                  // the life bar's value
  float TotalLife = 100;                    // the life bar's maximum
  ContentRef<PhraseData> CardDataBase;      // the running game's sentence; absent until an Init names one
  std::string refAnswer;                    // the recognised answer with colour marks; "" for none
  int Counter = 0;                          // readings still to do in the current game
};
