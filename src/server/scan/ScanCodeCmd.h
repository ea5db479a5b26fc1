#pragma once
// The scan module's command: openers say where the scan starts before they
// open ScanCodeUI (true from the home hub, false from the quick game),
// which decides what a valid code leads to. Callers pass 1 and 0.

#include "server/scan/ScanCodeProxy.h"

class ScanCodeCmd : public ScanCodeProxy {
 public:
  ScanCodeCmd() : ScanCodeProxy(false) {}
  static ScanCodeCmd& inst();                  // made on first use

  void SetType(bool type) { model()->IsType = type; }
  void execute() { refresh(); }                // redraw request
};
