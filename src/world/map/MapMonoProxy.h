#pragma once
// A scene component that joins the home hub's group: MapMonoProxy is its
// member of the group and forwards the group's redraw and destruction to
// it. MosterMono is that component: a redraw of the group redraws the hub,
// when one is open.

#include "framework/proxy/IMono.h"
#include "framework/proxy/Proxy.h"
#include "framework/proxy/ProxyMonoBase.h"
#include "world/map/MapProxy.h"

class MapMonoProxy : public ProxyView<MapProxy> {
 public:
  explicit MapMonoProxy(IMono* mono) : m_mono(mono) {}

  IMono* m_mono;                                       // the component, which owns this proxy

  void update() override { m_mono->update(); }
  void destroy() override { m_mono->destroy(); }
};

class MosterMono : public ProxyMonoBase<MapMonoProxy> {
 public:
  void update() override;                              // MapView::update of the open hub, if any
  void destroy() override {}
};
