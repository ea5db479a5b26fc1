#pragma once
// The store group's scene-object member: forwards the group's redraw and
// destruction to the component that owns it. Nothing creates one.

#include "framework/proxy/IMono.h"
#include "hud/store/StoreProxy.h"

class StoreMonoProxy : public ProxyView<StoreProxy> {
 public:
  explicit StoreMonoProxy(IMono* mono) : m_mono(mono) {}

  IMono* m_mono;                                       // the component, which owns this proxy

  void update() override { m_mono->update(); }
  void destroy() override { m_mono->destroy(); }
};
