#pragma once
// The ranking's command: the group's member that outlives the window, so
// the model it reaches is there before the first opening and after a close.

#include "hud/rank/RankProxy.h"

class RankCmd : public RankProxy {
 public:
  RankCmd() : RankProxy(false) {}
  static RankCmd& inst();                              // made on first use

  void execute() { refresh(); }                        // the window redraws in the next frame
};
