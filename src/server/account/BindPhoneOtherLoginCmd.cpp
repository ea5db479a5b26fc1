/*
 * Holds the one command until a reset and stores the login reply in the group's model, where the
 * view's Bind() reads the open_id.
 */
#include "server/account/BindPhoneOtherLoginCmd.h"

#include <memory>

#include "platform/core/Statics.h"

BindPhoneOtherLoginCmd& BindPhoneOtherLoginCmd::inst() {
  static std::unique_ptr<BindPhoneOtherLoginCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<BindPhoneOtherLoginCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void BindPhoneOtherLoginCmd::SetLoginWithWXResponseData(const Vesk::API::LoginWithWXResponseData& data) {
  model()->loginWithWXResponseData = data;
}
