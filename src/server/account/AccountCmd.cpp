/*
 * Holds the one AccountCmd, made on demand and dropped by a registered reset, after which inst()
 * makes another.
 */
#include "server/account/AccountCmd.h"

#include <memory>

#include "platform/core/Statics.h"

AccountCmd& AccountCmd::inst() {
  static std::unique_ptr<AccountCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<AccountCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
