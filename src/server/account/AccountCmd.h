#pragma once
// The account module's command: only marks its group for a redraw.

#include "server/account/AccountProxy.h"

class AccountCmd : public AccountProxy {
 public:
  AccountCmd() : AccountProxy(false) {}
  static AccountCmd& inst();                              // made on first use

  void execute() { refresh(); }                        // the group redraws in the next frame
};
