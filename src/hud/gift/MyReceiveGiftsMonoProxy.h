#pragma once
// A scene component's member of the received-gifts group: it forwards the
// group's redraw and destruction to its component and hands it the group's
// views. Nothing in the game makes one yet.

#include "framework/proxy/MonoProxy.h"
#include "hud/gift/MyReceiveGiftsProxy.h"

class MyReceiveGiftsMonoProxy : public MonoProxy<MyReceiveGiftsProxy> {
 public:
  using MonoProxy::MonoProxy;
};
