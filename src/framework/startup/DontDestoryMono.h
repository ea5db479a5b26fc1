#pragma once
// Keeps the scene object it is added to (and the whole tree it belongs to)
// across scene loads.

#include "platform/engine/Component.h"

class DontDestoryMono : public engine::Component {
 protected:
  void onAwake() override;
};
