#pragma once
// The question-and-answer card's model: the map card and its word (the word
// the current question is about once a question is given) and the avatar's
// lives. It lives for the whole run; content records are kept by ContentRef,
// so the word of a replaced map reads as absent.

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "framework/proxy/IModel.h"

class QAndACardModel : public IModel {
 public:
  ContentRef<WordData> CurrentWord;   // the card's word, then the question's
  ContentRef<MapNode> CurrentCard;    // the map card being played
  float CurrentLife = 100;            // the life bar's value
  float TotalLife = 100;              // the life bar's maximum
};
