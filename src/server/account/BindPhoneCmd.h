#pragma once
// The command of the phone-number change: the group's member that outlives
// the window.

#include "server/account/BindPhoneProxy.h"

class BindPhoneCmd : public BindPhoneProxy {
 public:
  BindPhoneCmd() : BindPhoneProxy(false) {}
  static BindPhoneCmd& inst();                         // made on first use

  void execute() { refresh(); }                        // the view's update draws nothing
};
