/*
 * Makes the command on the first inst() call and again after a reset, so references must not
 * outlive a reset.
 */
#include "server/account/InputUerInfoCmd.h"

#include <memory>

#include "platform/core/Statics.h"

InputUerInfoCmd& InputUerInfoCmd::inst() {
  static std::unique_ptr<InputUerInfoCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<InputUerInfoCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
