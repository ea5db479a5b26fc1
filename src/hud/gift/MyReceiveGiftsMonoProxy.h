#pragma once
// A scene component's member of the received-gifts group: it forwards the
// group's redraw and destruction to its component and hands it the group's
// views. Nothing in the game makes one yet.

#include "framework/proxy/IMono.h"
#include "hud/gift/MyReceiveGiftsProxy.h"

class MyReceiveGiftsMonoProxy : public ProxyView<MyReceiveGiftsProxy> {
 public:
  explicit MyReceiveGiftsMonoProxy(IMono* mono) : m_view(mono) {}

  IMono* m_view;                                       // the component, which owns this proxy

  void update() override { m_view->update(); }
  void destroy() override { m_view->destroy(); }
  template <class T>
  T* GetView() { return getSource<T>(); }              // the group's view of exactly T, or null
};
