#pragma once
// The shop group's scene-object member: forwards the group's redraw and
// destruction to the component that owns it. The shop places nothing in
// the scene, so nothing creates one; it keeps the module's shape whole.

#include "framework/proxy/IMono.h"
#include "hud/shop/ShoppingCourseProxy.h"

class ShoppingCourseMonoProxy : public ProxyView<ShoppingCourseProxy> {
 public:
  explicit ShoppingCourseMonoProxy(IMono* mono) : m_mono(mono) {}

  IMono* m_mono;                                       // the component, which owns this proxy

  void update() override { m_mono->update(); }
  void destroy() override { m_mono->destroy(); }
};
