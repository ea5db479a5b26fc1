#pragma once
// The my-gifts group: the command, the window's view and the model that
// holds the gifts the child has collected and not yet had sent.

#include <vector>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetMyGiftsRequest.h"

class Gift_PModel : public IModel {
 public:
  std::vector<Vesk::API::MyGiftVo> myGiftVos;        // in the server's order; empty at first
};

class Gift_PProxy : public Proxy {
 public:
  Gift_PModel* model() { return getModel<Gift_PModel>(); }

 protected:
  explicit Gift_PProxy(bool isView) : Proxy("Gift_PProxy", isView) {}
};
