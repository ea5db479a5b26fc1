#pragma once
// TestUI1: a developer component for test scenes. F1 (on release) moves the
// objects of FrontList with all their descendants to the layer "Front" and
// turns the front camera on; F2 moves them back to "Default" and turns it
// off. At start it puts the animators under FrontList into their idle
// state and logs every click on the UI stage. Nothing of the app makes it.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/EventListener.h"

class TestUI1 : public engine::Component {
 public:
  std::vector<core::WeakRef<engine::SceneObject>> FrontList;   // filled by the scene
  core::WeakRef<engine::Camera> mainCamera;                    // not read
  core::WeakRef<engine::Camera> frontCamera;
  core::WeakRef<engine::SceneObject> Transform;                // not read

  /// Puts `go` and every descendant on the layer named `layerName`; an unknown name is logged and changes nothing.
  static void SetLayer(engine::SceneObject& go, const std::string& layerName);

 protected:
  void onAwake() override;    // the package "UI/ViewCom" and its bindings
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void onStageClick(gui::EventContext& context);
  void switchFront(const std::string& layerName, bool cameraOn);
};
