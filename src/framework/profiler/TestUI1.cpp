#include "framework/profiler/TestUI1.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIObject.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

engine::Animator* animatorIn(engine::SceneObject& object) {
  if (auto* own = object.getComponent<engine::Animator>()) return own;
  for (engine::Transform* child : object.transform().children())
    if (!child->sceneObject().isDestroying())
      if (engine::Animator* found = animatorIn(child->sceneObject())) return found;
  return nullptr;
}

}  // namespace

void TestUI1::SetLayer(engine::SceneObject& go, const std::string& layerName) {
  const int layer = engine::Layers::nameToLayer(layerName);
  if (layer < 0) {
    core::Log::error(core::format("no layer is named {0}", layerName));
    return;
  }
  go.setLayer(layer);
  for (engine::Transform* child : go.transform().children())
    if (!child->sceneObject().isDestroying()) SetLayer(child->sceneObject(), layerName);
}

void TestUI1::onAwake() {
  gui::UIPackage::addPackage("UI/ViewCom");
  ViewCom::ViewComBinder::BindAll();
}

void TestUI1::onStart() {
  for (const auto& weak : FrontList) {
    engine::SceneObject* object = weak.get();
    if (!object) continue;
    if (engine::Animator* animator = animatorIn(*object)) {
      animator->setInteger("sm", 2);
      animator->setInteger("hash", engine::Animator::stringToHash("idle"));
    }
  }
  gui::UIRoot::inst().onStageClick().add(gui::EventHandler::bind(this, &TestUI1::onStageClick));
}

void TestUI1::onDestroy() {
  gui::UIRoot::inst().onStageClick().remove(gui::EventHandler::bind(this, &TestUI1::onStageClick));
}

void TestUI1::onStageClick(gui::EventContext& context) {
  gui::UIObject* touched = context.sender;
  if (auto* taker = std::any_cast<gui::UIObject*>(&context.data)) touched = *taker;
  core::Log::info(touched ? touched->name() : std::string("null"));
}

void TestUI1::switchFront(const std::string& layerName, bool cameraOn) {
  for (const auto& weak : FrontList)
    if (engine::SceneObject* object = weak.get()) SetLayer(*object, layerName);
  if (engine::Camera* camera = frontCamera.get()) camera->sceneObject().setActive(cameraOn);
}

void TestUI1::onUpdate() {
  engine::Input& input = engine::Input::current();
  if (input.getKeyUp(engine::Key::F1)) switchFront("Front", true);
  if (input.getKeyUp(engine::Key::F2)) switchFront("Default", false);
}
