#pragma once
// The word warm-up's group: its command (for the whole run) and the
// warm-up window's view share it, and through it the model, so a refresh
// redraws the open window's card in the next frame.

#include "exercises/WordFollowReadModel.h"
#include "framework/proxy/Proxy.h"

class WordFollowReadProxy : public Proxy {
 public:
  WordFollowReadModel* model() { return getModel<WordFollowReadModel>(); }   // made on first use

 protected:
  explicit WordFollowReadProxy(bool isView) : Proxy("WordFollowReadProxy", isView) {}
};
