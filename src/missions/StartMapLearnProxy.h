#pragma once
// The course map's group: its command (for the whole run) and the map
// window's view share it, and through it the model.

#include "framework/proxy/Proxy.h"
#include "missions/StartMapLearnModel.h"

class StartMapLearnProxy : public Proxy {
 public:
  StartMapLearnModel* model() { return getModel<StartMapLearnModel>(); }   // made on first use

 protected:
  explicit StartMapLearnProxy(bool isView) : Proxy("StartMapLearnProxy", isView) {}
};
