#pragma once
// A scene component's member of the my-gifts group: it forwards the
// group's redraw and destruction to its component and hands it the model
// and the group's views. Nothing in the game makes one yet.

#include "framework/proxy/MonoProxy.h"
#include "hud/gift/Gift_PProxy.h"

class Gift_PMonoProxy : public MonoProxy<Gift_PProxy> {
 public:
  using MonoProxy::MonoProxy;
};
