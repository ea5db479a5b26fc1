#pragma once
// The store group's scene-object member: forwards the group's redraw and
// destruction to the component that owns it. Nothing creates one.

#include "framework/proxy/MonoProxy.h"
#include "hud/store/StoreProxy.h"

class StoreMonoProxy : public MonoProxy<StoreProxy> {
 public:
  using MonoProxy::MonoProxy;
};
