#pragma once
// The wheel group's member for a scene object: it forwards the group's
// redraw and destruction to the object and gives it the group's model and
// views. Module groups each have one; the wheel places nothing in the
// scene, so nothing creates it.

#include "framework/proxy/MonoProxy.h"
#include "world/compass/CompassProxy.h"

class CompassMonoProxy : public MonoProxy<CompassProxy> {
 public:
  using MonoProxy::MonoProxy;
};
