/*
 * Keeps one lazily built command in function statics; the registered reset destroys it, and the
 * next inst() builds another.
 */
#include "server/account/ForgetPasswordCmd.h"

#include <memory>

#include "platform/core/Statics.h"

ForgetPasswordCmd& ForgetPasswordCmd::inst() {
  static std::unique_ptr<ForgetPasswordCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<ForgetPasswordCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
