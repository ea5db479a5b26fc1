#pragma once
// The player's own life bar in the 3D world: a world-space panel showing
// ViewCom's "LifeSelf" (or whatever panel the object already has), kept at
// a fixed offset from its target after every frame's updates and turned to
// the camera. A panel whose item has no "Blood" progress bar has no bar;
// SetBloodPercent then logs and does nothing.

#include <string>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}
namespace gui {
class UIPanel;
class UIProgressBar;
}

class SelfBloodMono : public engine::Component {
 public:
  core::WeakRef<engine::SceneObject> Target;   // followed when set
  std::string TargetPath;                      // templates: the target's scene path, found at the first frame
  core::WeakRef<gui::UIProgressBar> Blood;     // empty until the first frame, or when the item has none
  core::WeakRef<gui::UIPanel> uIPanel;
  float InitEulerY = 0.0f;
  float InitMax = 0.0f;

  /// The bar shows per of InitMax; a max other than 1 becomes InitMax first.
  void SetBloodPercent(float per, float max);

 protected:
  void onStart() override;
  void onLateUpdate() override;
};
