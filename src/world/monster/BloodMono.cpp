/*
 * Feeds an enemy's life bar: onAwake finds or creates the panel and keeps its item, which
 * SetBloodPercent needs before it can set a maximum and a value.
 */
#include "world/monster/BloodMono.h"

#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIProgressBar.h"
#include "ui/ViewCom/UI_LifeEnemy1.h"

void BloodMono::onAwake() {
  gui::UIPanel* panel = sceneObject().getComponent<gui::UIPanel>();
  if (!panel) {
    panel = &sceneObject().addComponent<gui::UIPanel>();
    panel->setSource("ViewCom", "LifeEnemy1");
  }
  uIPanel = panel;
  panel->setRenderCamera(engine::Camera::main());
  auto* bar = dynamic_cast<ViewCom::UI_LifeEnemy1*>(panel->ui());
  UI_LifeEnemy = bar;
  if (bar) bar->setPivot(0.5f, 0.5f, true);
}

void BloodMono::SetTarget(engine::SceneObject* target) {
  Target = target;
  sceneObject().setActive(target != nullptr);
  // Clearing the target keeps the last yaw.
  if (target) InitEulerY = target->transform().eulerAngles().y;
}

void BloodMono::SetBloodPercent(float per, float max) {
  ViewCom::UI_LifeEnemy1* item = UI_LifeEnemy.get();
  gui::UIProgressBar* bar = item ? item->Blood : nullptr;
  if (!bar) {
    core::Log::error("[BloodMono] the panel shows no LifeEnemy1 bar: SetBloodPercent does nothing");
    return;
  }
  // A max of 1 leaves the stored maximum alone: with InitMax at 100, the call (30, 1) shows 30 of
  // 100.
  if (max != 1.0f) InitMax = max;
  bar->setMax(InitMax);
  bar->setValue(per);
}
