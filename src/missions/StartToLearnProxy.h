#pragma once
// The unit list's group: its command (for the whole run) and the unit list
// window's view share it, and through it the model.

#include "framework/proxy/Proxy.h"
#include "missions/StartToLearnModel.h"

class StartToLearnProxy : public Proxy {
 public:
  StartToLearnModel* model() { return getModel<StartToLearnModel>(); }   // made on first use

 protected:
  explicit StartToLearnProxy(bool isView) : Proxy("StartToLearnProxy", isView) {}
};
