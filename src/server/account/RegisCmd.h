#pragma once
// The SMS-code screen's command: takes the phone number from the login
// screen; the screen shows it at its next redraw.

#include <string>

#include "server/account/RegisProxy.h"

class RegisCmd : public RegisProxy {
 public:
  RegisCmd() : RegisProxy(false) {}
  static RegisCmd& inst();                             // made on first use

  void SetPhoneNum(std::string phoneNum);              // into the model; the group redraws
  void execute() { refresh(); }                        // the group redraws in the next frame
};
