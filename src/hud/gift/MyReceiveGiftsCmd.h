#pragma once
// The received-gifts command: it only redraws the window. The window's
// view asks the server itself, because nothing else needs the shipments.

#include "hud/gift/MyReceiveGiftsProxy.h"

class MyReceiveGiftsCmd : public MyReceiveGiftsProxy {
 public:
  MyReceiveGiftsCmd() : MyReceiveGiftsProxy(false) {}
  static MyReceiveGiftsCmd& inst();                    // made on first use

  void execute() { refresh(); }                        // the window redraws in the next frame
};
