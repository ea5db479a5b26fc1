#pragma once
// The portrait chooser's command: the group's member that outlives the
// window.

#include <vector>

#include "hud/portrait/ImageProxy.h"

class ImageCmd : public ImageProxy {
 public:
  ImageCmd() : ImageProxy(false) {}
  static ImageCmd& inst();                             // made on first use

  void execute() { refresh(); }                        // the window redraws in the next frame
  void setSelectRole(std::vector<core::WeakRef<engine::SceneObject>> gameObjects);   // stored, then refreshed
};
