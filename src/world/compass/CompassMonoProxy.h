#pragma once
// The wheel group's member for a scene object: it forwards the group's
// redraw and destruction to the object and gives it the group's model and
// views. Module groups each have one; the wheel places nothing in the
// scene, so nothing creates it.

#include "framework/proxy/IMono.h"
#include "world/compass/CompassProxy.h"

class CompassMonoProxy : public ProxyView<CompassProxy> {
 public:
  explicit CompassMonoProxy(IMono* mono) : m_mono(mono) {}

  IMono* m_mono;                                       // the scene object, which owns this proxy

  void update() override {
    if (m_mono) m_mono->update();
  }
  void destroy() override {
    if (m_mono) m_mono->destroy();
  }
  CompassModel* Model() { return model(); }            // the group's model
  template <class T>
  T* GetSource() {                                     // the group's view of exactly T, or null
    return getSource<T>();
  }
};
