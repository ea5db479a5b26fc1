#pragma once
// A scene component that belongs to a proxy group through a proxy of type
// T made for it when the component is created. T (usually the feature's
// MonoProxy view) is built with the component itself and forwards the
// group's update and destroy to it; when the component is destroyed, the
// proxy's destroyView runs.

#include <memory>

#include "framework/proxy/IMono.h"
#include "framework/proxy/Proxy.h"
#include "platform/engine/Component.h"

template <class T>
class ProxyMonoBase : public engine::Component, public IMono {
 public:
  std::unique_ptr<T> proxy;

  void update() override {}
  void destroy() override {}

 protected:
  void onAwake() override { proxy = std::make_unique<T>(this); }
  void onDestroy() override {
    if (proxy) proxy->destroyView();
  }
};
