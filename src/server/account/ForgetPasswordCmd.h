#pragma once
// The password-reset module's command: only marks its group for a redraw.

#include "server/account/ForgetPasswordProxy.h"

class ForgetPasswordCmd : public ForgetPasswordProxy {
 public:
  ForgetPasswordCmd() : ForgetPasswordProxy(false) {}
  static ForgetPasswordCmd& inst();                              // made on first use

  void execute() { refresh(); }                        // the group redraws in the next frame
};
