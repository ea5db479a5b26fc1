#pragma once
// The quick game's group (the magic-card HUD): its command (for the whole
// run), the window's view and, where a scene component joins, its mono
// proxy share it, and through it the model with the child's stored
// attempts, so one refresh redraws the replay lists in the next frame.

#include "exercises/QuickGameModel.h"
#include "framework/proxy/Proxy.h"

class QuickGameProxy : public Proxy {
 public:
  QuickGameModel* model() { return getModel<QuickGameModel>(); }   // made on first use

 protected:
  explicit QuickGameProxy(bool isView) : Proxy("QuickGameProxy", isView) {}
};
