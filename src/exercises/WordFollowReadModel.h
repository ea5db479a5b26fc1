#pragma once
// The word warm-up's model: the map card and its word (what the child
// hears and reads, and what is handed on to the word card topic). It lives
// for the whole run; content records are kept by ContentRef, so the card
// of a replaced map reads as absent.

#include <memory>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "framework/proxy/IModel.h"

class WordFollowReadModel : public IModel {
 public:
  ContentRef<MapNode> CurrentCard;    // the map card being started
  ContentRef<WordData> CurrentWord;   // its word; absent for translation and ability cards

  std::shared_ptr<WordData> Word() const;   // the word while its record lives; null otherwise
};
