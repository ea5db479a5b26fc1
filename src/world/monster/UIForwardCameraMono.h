#pragma once
// Keeps a world-space UI panel turned to the camera that renders it: facing
// the camera's own way (IsFrontToCamera), or turned about the vertical axis
// only, so that its forward points level from the camera towards it. A
// panel without a render camera is left as it is. Runs after the frame's
// updates, once whatever places the panel has moved it.

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace gui {
class UIPanel;
}

class UIForwardCameraMono : public engine::Component {
 public:
  core::WeakRef<gui::UIPanel> UIPanel;   // the panel of this object
  bool IsFrontToCamera = false;

 protected:
  void onAwake() override;
  void onLateUpdate() override;
};
