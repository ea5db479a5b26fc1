#pragma once
// The store window's group: its command, its view and a model that holds
// nothing yet. The store sells nothing today; the window exists so that a
// store can be added without a new module.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class StoreModel : public IModel {};

class StoreProxy : public Proxy {
 public:
  StoreModel* model() { return getModel<StoreModel>(); }

 protected:
  explicit StoreProxy(bool isView) : Proxy("StoreProxy", isView) {}
};
