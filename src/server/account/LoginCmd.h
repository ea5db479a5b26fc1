#pragma once
// The login screen's command: lets the token service run the screen's
// login check after a messaging-app login of an account that already has
// a phone number.

#include "server/account/LoginProxy.h"

class LoginCmd : public LoginProxy {
 public:
  LoginCmd() : LoginProxy(false) {}
  static LoginCmd& inst();                             // made on first use

  void CheckToken();                                   // the open login view's check; nothing without one
  void execute() { refresh(); }                        // the group redraws in the next frame
};
