/*
 * Hands out the store's one shared command, made on first use and again after a statics reset.
 */
#include "hud/store/StoreCmd.h"

#include <memory>

#include "platform/core/Statics.h"

StoreCmd& StoreCmd::inst() {
  static std::unique_ptr<StoreCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<StoreCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
