#pragma once
// The word card topic's model: the map card and its word (the card faces
// and the word's sound come from it), the word of the game now running (the
// spelling keys and the reading variants' reference text), the remaining
// count the game mode last announced, and the avatar's lives. It lives for
// the whole run, so it survives the window, which is rebuilt every turn;
// content records are kept by ContentRef, so the card of a replaced map
// reads as absent.

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "framework/proxy/IModel.h"

class WordCardTopicModel : public IModel {
 public:
  ContentRef<MapNode> CurrentCard;          // the map card being played
  ContentRef<WordData> CurrentWord;         // the card's word; absent for translation and ability cards
  float CurrentLife = 100;                  // the life bar's value
  float TotalLife = 100;                    // the life bar's maximum
  ContentRef<WordData> CardDataBase;        // the running game's word; absent until an Init names one
  int Counter = 0;                          // the remaining count from "refreshGameCount"
};
