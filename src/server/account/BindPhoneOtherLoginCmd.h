#pragma once
// The command of the phone binding after a messaging-app login: the token
// manager hands it the login reply right after opening the screen.

#include "server/account/BindPhoneOtherLoginProxy.h"

class BindPhoneOtherLoginCmd : public BindPhoneOtherLoginProxy {
 public:
  BindPhoneOtherLoginCmd() : BindPhoneOtherLoginProxy(false) {}
  static BindPhoneOtherLoginCmd& inst();               // made on first use

  /// Keeps the messaging-app login reply's data for the binding.
  void SetLoginWithWXResponseData(const Vesk::API::LoginWithWXResponseData& data);
  void execute() { refresh(); }                        // the view's update draws nothing
};
