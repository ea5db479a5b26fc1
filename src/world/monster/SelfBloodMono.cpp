/*
 * Sets up a world-space life bar in onStart, then moves it with its target in each late update.
 * SetBloodPercent needs the bar that onStart finds.
 */
#include "world/monster/SelfBloodMono.h"

#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIProgressBar.h"
#include "world/monster/UIForwardCameraMono.h"

namespace {
// Added along the world axes, whatever way the target faces: a target at (2, 0, 3) puts the panel
// at (1.5, 0.6, 3).
const glm::vec3 kOffset{-0.5f, 0.6f, 0.0f};
}

void SelfBloodMono::onStart() {
  if (!Target.isSet() && !TargetPath.empty()) Target = engine::Engine::current().findByPath(TargetPath);
  gui::UIPackage::addPackage("UI/ViewCom");
  gui::UIPanel* panel = sceneObject().getComponent<gui::UIPanel>();
  if (!panel) {
    panel = &sceneObject().addComponent<gui::UIPanel>();
    panel->setSource("ViewCom", "LifeSelf");
  }
  uIPanel = panel;
  // UIForwardCameraMono, added below, turns nothing while the panel has no render camera.
  panel->setRenderCamera(engine::Camera::main());
  if (gui::UIComponent* root = panel->ui()) Blood = dynamic_cast<gui::UIProgressBar*>(root->getChild("Blood"));
  sceneObject().addComponent<UIForwardCameraMono>();
}

void SelfBloodMono::onLateUpdate() {
  if (engine::SceneObject* target = Target.get()) transform().setPosition(target->transform().position() + kOffset);
}

void SelfBloodMono::SetBloodPercent(float per, float max) {
  gui::UIProgressBar* bar = Blood.get();
  if (!bar) {
    core::Log::error("[SelfBloodMono] the panel has no Blood bar: SetBloodPercent does nothing");
    return;
  }
  // With InitMax 100, (40, 1) shows 40 of 100, while (40, 50) stores 50 for later calls too.
  if (max != 1.0f) InitMax = max;
  bar->setMax(InitMax);
  bar->setValue(per);
}
