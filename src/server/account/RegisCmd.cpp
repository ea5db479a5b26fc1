/*
 * Keeps one command object for the SMS-code screen; the registered reset drops it, and the next
 * inst() then builds a fresh one.
 */
#include "server/account/RegisCmd.h"

#include <memory>
#include <utility>

#include "platform/core/Statics.h"

RegisCmd& RegisCmd::inst() {
  static std::unique_ptr<RegisCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<RegisCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void RegisCmd::SetPhoneNum(std::string phoneNum) {
  model()->PhoneNum = std::move(phoneNum);
  refresh();
}
