#pragma once
// The top HUD's group: its command (TopCmd, for the whole run) and the view
// of the open HUD window share it, and through it the HUD's model.

#include "framework/proxy/Proxy.h"
#include "hud/top/TopModel.h"

class TopProxy : public Proxy {
 public:
  TopModel* model() { return getModel<TopModel>(); }   // made on first use, kept for the run

 protected:
  explicit TopProxy(bool isView) : Proxy("TopProxy", isView) {}
};
