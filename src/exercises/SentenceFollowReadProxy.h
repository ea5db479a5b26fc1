#pragma once
// The sentence warm-up's group: its command (for the whole run) and the
// warm-up window's view share it, and through it the model, so a refresh
// redraws the open window's card in the next frame.

#include "exercises/SentenceFollowReadModel.h"
#include "framework/proxy/Proxy.h"

class SentenceFollowReadProxy : public Proxy {
 public:
  SentenceFollowReadModel* model() { return getModel<SentenceFollowReadModel>(); }   // made on first use

 protected:
  explicit SentenceFollowReadProxy(bool isView) : Proxy("SentenceFollowReadProxy", isView) {}
};
