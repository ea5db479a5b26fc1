#pragma once
// The claim group's scene-object member. Module groups each have one; the
// claim places nothing in the scene, so nothing creates it.

#include "hud/gift/GiftGetProxy.h"

class GiftGetMonoProxy : public GiftGetProxy {
 public:
  GiftGetMonoProxy() : GiftGetProxy(false) {}
};
