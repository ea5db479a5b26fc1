/*
 * Turns the panel in each late update, asking it for its render camera afresh so that a changed
 * camera is followed.
 */
#include "world/monster/UIForwardCameraMono.h"

#include <cmath>

#include "framework/utils/UtilsGeometry.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIPanel.h"

void UIForwardCameraMono::onAwake() { UIPanel = sceneObject().getComponent<gui::UIPanel>(); }

void UIForwardCameraMono::onLateUpdate() {
  // Looks again when the panel was added after onAwake or has since gone.
  if (!UIPanel) UIPanel = sceneObject().getComponent<gui::UIPanel>();
  gui::UIPanel* panel = UIPanel.get();
  engine::Camera* camera = panel ? panel->renderCamera() : nullptr;
  if (!camera) return;
  engine::Transform& t = transform();
  const engine::Transform& eye = camera->transform();
  if (IsFrontToCamera) {
    t.setRotation(engine::lookRotation(eye.forward()));
    return;
  }
  const float a = Utils::PointToDegree(t.position(), eye.position());
  if (std::isnan(a)) return;   // straight above or below the camera: no level direction to face
  // Turns a level angle into a yaw: 90 gives 0, 0 gives 90.
  t.setEulerAngles({0.0f, 90.0f - a, 0.0f});
}
