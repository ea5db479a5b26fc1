#pragma once
// A scene component's member of the my-gifts group: it forwards the
// group's redraw and destruction to its component and hands it the model
// and the group's views. Nothing in the game makes one yet.

#include "framework/proxy/IMono.h"
#include "hud/gift/Gift_PProxy.h"

class Gift_PMonoProxy : public ProxyView<Gift_PProxy> {
 public:
  explicit Gift_PMonoProxy(IMono* mono) : m_view(mono) {}

  IMono* m_view;                                       // the component, which owns this proxy

  void update() override { m_view->update(); }
  void destroy() override { m_view->destroy(); }
  template <class T>
  T* GetView() { return getSource<T>(); }              // the group's view of exactly T, or null
};
