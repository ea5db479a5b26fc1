#pragma once
// The shop group's scene-object member: forwards the group's redraw and
// destruction to the component that owns it. The shop places nothing in
// the scene, so nothing creates one; it keeps the module's shape whole.

#include "framework/proxy/MonoProxy.h"
#include "hud/shop/ShoppingCourseProxy.h"

class ShoppingCourseMonoProxy : public MonoProxy<ShoppingCourseProxy> {
 public:
  using MonoProxy::MonoProxy;
};
