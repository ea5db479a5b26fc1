#pragma once
// The short-sentence card's read-yourself and read-the-translation variant
// view: its two Inits put the card on the page "自己读" with the reading
// face or on "翻译读" with the translation face; its reading turn is the
// shared one (ShortSentenceCardReading).

#include "exercises/ShortSentenceCardReading.h"

class ShortSentenceCardReadSelf : public ShortSentenceCardReading {
 public:
  explicit ShortSentenceCardReadSelf(ShortSentenceCardUI* view) : ShortSentenceCardReading(view) {}

  void DirectReadInit() { Init(0, "自己读"); }         // "Effects/qptc", face 0, page "自己读", no answer
  void TranslationInit() { Init(1, "翻译读"); }        // "Effects/qptc", face 1, page "翻译读", no answer
  void DirectReadTimeEnd() { TimeEnd(); }              // the turn's end
  void UpdateShortSentenceReadSelfState() { UpdateState(); }
};
