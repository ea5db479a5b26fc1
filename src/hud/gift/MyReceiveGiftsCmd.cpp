/*
 * Hands out the single command object, made on the first call and made anew after the registered
 * reset has cleared it.
 */
#include "hud/gift/MyReceiveGiftsCmd.h"

#include <memory>

#include "platform/core/Statics.h"

MyReceiveGiftsCmd& MyReceiveGiftsCmd::inst() {
  static std::unique_ptr<MyReceiveGiftsCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<MyReceiveGiftsCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
