#pragma once
// The store window's command: made on first use, with nothing to do until
// the store sells something.

#include "hud/store/StoreProxy.h"

class StoreCmd : public StoreProxy {
 public:
  StoreCmd() : StoreProxy(false) {}
  static StoreCmd& inst();                             // made on first use; reset with the other statics
};
