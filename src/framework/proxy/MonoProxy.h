#pragma once
// A scene component's member of a proxy group: it forwards the group's
// redraw and destruction to the component that owns it and hands it the
// group's model and views. Each module's FooMonoProxy is a MonoProxy of its
// group; ProxyMonoBase<FooMonoProxy> makes one for a component.

#include "framework/proxy/IMono.h"
#include "framework/proxy/Proxy.h"

template <class Group>
class MonoProxy : public ProxyView<Group> {
 public:
  explicit MonoProxy(IMono* mono) : m_mono(mono) {}

  IMono* m_mono;                                       // the component, which owns this proxy

  void update() override {
    if (m_mono) m_mono->update();
  }
  void destroy() override {
    if (m_mono) m_mono->destroy();
  }
  auto* Model() { return this->model(); }              // the group's model
  template <class T>
  T* GetView() {                                       // the group's view of exactly T, or null
    return this->template getSource<T>();
  }
};
