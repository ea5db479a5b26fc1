#pragma once
// The short-sentence card's follow-read variant view: its Init puts the
// card on the page "跟读", keeping the card face, and its reading turn is
// the shared one (ShortSentenceCardReading).

#include "exercises/ShortSentenceCardReading.h"

class ShortSentenceCardFollowRead : public ShortSentenceCardReading {
 public:
  explicit ShortSentenceCardFollowRead(ShortSentenceCardUI* view) : ShortSentenceCardReading(view) {}

  void FollowReadInit() { Init(-1, "跟读"); }         // "Effects/qptc", page "跟读", no answer
  void FollowReadTimeEnd() { TimeEnd(); }              // the turn's end
  void UpdateShortSentenceReadFollowState() { UpdateState(); }
};
