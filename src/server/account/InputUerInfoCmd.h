#pragma once
// The profile form's command: it only marks the group for redrawing.

#include "server/account/InputUerInfoProxy.h"

class InputUerInfoCmd : public InputUerInfoProxy {
 public:
  InputUerInfoCmd() : InputUerInfoProxy(false) {}
  static InputUerInfoCmd& inst();  // made on first use
  void execute() { refresh(); }
};
