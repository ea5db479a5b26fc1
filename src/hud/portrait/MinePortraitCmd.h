#pragma once
// The portrait module's command: the group's member that outlives the window.

#include "hud/portrait/MinePortraitProxy.h"
#include "platform/engine/SceneObject.h"

class MinePortraitCmd : public MinePortraitProxy {
 public:
  MinePortraitCmd() : MinePortraitProxy(false) {}
  static MinePortraitCmd& inst();                      // made on first use

  void execute() { refresh(); }                        // the window redraws in the next frame
  void setAvatar(engine::SceneObject*) {}              // the module shows no figure yet
};
