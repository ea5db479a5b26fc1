#pragma once
// The sentence warm-up's model: the map card and its sentence (what the
// child hears and reads, and what is handed on to the short-sentence card).
// It lives for the whole run; content records are kept by ContentRef, so
// the card of a replaced map reads as absent.

#include <memory>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "framework/proxy/IModel.h"

class SentenceFollowReadModel : public IModel {
 public:
  ContentRef<MapNode> CurrentCard;            // the map card being started
  ContentRef<PhraseData> CurrentSentence;     // its sentence

  std::shared_ptr<PhraseData> Sentence() const;   // the sentence while its record lives; null otherwise
};
