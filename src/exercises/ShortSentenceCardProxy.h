#pragma once
// The short-sentence card's group: its command (for the whole run), the
// card window's main view and its two variant views share it, and through
// it the card's model, so one refresh redraws every view in the next frame.

#include "exercises/ShortSentenceCardModel.h"
#include "framework/proxy/Proxy.h"

class ShortSentenceCardProxy : public Proxy {
 public:
  ShortSentenceCardModel* model() { return getModel<ShortSentenceCardModel>(); }   // made on first use

 protected:
  explicit ShortSentenceCardProxy(bool isView) : Proxy("ShortSentenceCardProxy", isView) {}
};
