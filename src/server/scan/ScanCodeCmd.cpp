/*
 * Makes the shared command on first use; a statics reset frees it and the next call makes another.
 */
#include "server/scan/ScanCodeCmd.h"

#include <memory>

#include "platform/core/Statics.h"

ScanCodeCmd& ScanCodeCmd::inst() {
  static std::unique_ptr<ScanCodeCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<ScanCodeCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
