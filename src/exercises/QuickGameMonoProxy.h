#pragma once
// A scene component's member of the quick game's group: it forwards the
// group's redraw and destruction to its component and hands it the model
// and the group's views. Nothing in the game makes one yet.

#include "exercises/QuickGameProxy.h"
#include "framework/proxy/MonoProxy.h"

class QuickGameMonoProxy : public MonoProxy<QuickGameProxy> {
 public:
  using MonoProxy::MonoProxy;
};
