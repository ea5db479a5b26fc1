/*
 * Holds the one BindPhoneCmd; a reset destroys it, so a reference from inst() must not be kept
 * across one.
 */
#include "server/account/BindPhoneCmd.h"

#include <memory>

#include "platform/core/Statics.h"

BindPhoneCmd& BindPhoneCmd::inst() {
  static std::unique_ptr<BindPhoneCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<BindPhoneCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
