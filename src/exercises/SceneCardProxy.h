#pragma once
// The scene card's group: its command (for the whole run) and the scene
// card window's view share it, and through it the card's model, so a
// refresh redraws the open window's titles in the next frame.

#include "exercises/SceneCardModel.h"
#include "framework/proxy/Proxy.h"

class SceneCardProxy : public Proxy {
 public:
  SceneCardModel* model() { return getModel<SceneCardModel>(); }   // made on first use

 protected:
  explicit SceneCardProxy(bool isView) : Proxy("SceneCardProxy", isView) {}
};
