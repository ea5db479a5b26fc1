#pragma once
// The portrait module's group: the command, the window's view and an empty
// model. The module has no content yet; the group keeps it in the shape of
// the other modules so that content can be added without a new wiring.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class MinePortraitModel : public IModel {};

class MinePortraitProxy : public Proxy {
 public:
  MinePortraitModel* model() { return getModel<MinePortraitModel>(); }

 protected:
  explicit MinePortraitProxy(bool isView) : Proxy("MinePortraitProxy", isView) {}
};
