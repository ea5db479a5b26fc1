#pragma once
// The question-and-answer card's group: its command (for the whole run), the
// window's main view and its two variant views share it, and through it the
// card's model, so one refresh redraws every view in the next frame.

#include "exercises/QAndACardModel.h"
#include "framework/proxy/Proxy.h"

class QAndACardProxy : public Proxy {
 public:
  QAndACardModel* model() { return getModel<QAndACardModel>(); }   // made on first use

 protected:
  explicit QAndACardProxy(bool isView) : Proxy("QAndACardProxy", isView) {}
};
