#pragma once
// An enemy's life bar in the 3D world: a world-space panel showing ViewCom's
// "LifeEnemy1" (or whatever panel the object already has), rendered by the
// main camera and shown only while it has a target. A panel whose item is
// not a UI_LifeEnemy1 has no bar; SetBloodPercent then logs and does nothing.

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}
namespace gui {
class UIPanel;
}
namespace ViewCom {
class UI_LifeEnemy1;
}

class BloodMono : public engine::Component {
 public:
  core::WeakRef<ViewCom::UI_LifeEnemy1> UI_LifeEnemy;   // the panel's item, when it is a UI_LifeEnemy1
  core::WeakRef<gui::UIPanel> uIPanel;
  core::WeakRef<engine::SceneObject> Target;
  float InitEulerY = 0.0f;
  float InitMax = 100.0f;

  /// Shows the bar exactly when `target` is given, remembering the target's yaw.
  void SetTarget(engine::SceneObject* target);
  /// The bar shows per of InitMax; a max other than 1 becomes InitMax first.
  void SetBloodPercent(float per, float max);

 protected:
  void onAwake() override;
};
