#pragma once
// The word card topic's group: its command (for the whole run), the
// window's main view and its variant views share it, and through it the
// model, so one refresh redraws every view in the next frame, in the order
// the views were made.

#include "exercises/WordCardTopicModel.h"
#include "framework/proxy/Proxy.h"

class WordCardTopicProxy : public Proxy {
 public:
  WordCardTopicModel* model() { return getModel<WordCardTopicModel>(); }   // made on first use

 protected:
  explicit WordCardTopicProxy(bool isView) : Proxy("WordCardTopicProxy", isView) {}
};
