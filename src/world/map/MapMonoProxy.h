#pragma once
// A scene component that joins the home hub's group: MapMonoProxy is its
// member of the group and forwards the group's redraw and destruction to
// it. MosterMono is that component: a redraw of the group redraws the hub,
// when one is open.

#include "framework/proxy/MonoProxy.h"
#include "framework/proxy/Proxy.h"
#include "framework/proxy/ProxyMonoBase.h"
#include "world/map/MapProxy.h"

class MapMonoProxy : public MonoProxy<MapProxy> {
 public:
  using MonoProxy::MonoProxy;
};

class MosterMono : public ProxyMonoBase<MapMonoProxy> {
 public:
  void update() override;                              // MapView::update of the open hub, if any
  void destroy() override {}
};
