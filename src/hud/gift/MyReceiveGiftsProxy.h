#pragma once
// The received-gifts group: the command, the window's view and an empty
// model. The shipments are not kept beyond the window that asked for them:
// its view holds them, so every opening shows what the server says now.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class MyReceiveGiftsModel : public IModel {};

class MyReceiveGiftsProxy : public Proxy {
 public:
  MyReceiveGiftsModel* model() { return getModel<MyReceiveGiftsModel>(); }

 protected:
  explicit MyReceiveGiftsProxy(bool isView) : Proxy("MyReceiveGiftsProxy", isView) {}
};
