#pragma once
// The role-play card's group: its command (for the whole run) and the
// role-play window's view share it, and through it the card's model, so a
// refresh redraws the open window in the next frame.

#include "exercises/RolePlayModel.h"
#include "framework/proxy/Proxy.h"

class RolePlayProxy : public Proxy {
 public:
  RolePlayModel* model() { return getModel<RolePlayModel>(); }   // made on first use

 protected:
  explicit RolePlayProxy(bool isView) : Proxy("RolePlayProxy", isView) {}
};
