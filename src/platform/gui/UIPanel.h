#pragma once
// A UI item shown in the world on a scene object (a world-space panel):
// the panel builds one item of a package and owns it. The item is visible
// while the panel is active and enabled, hidden while it is not, and is
// disposed with the panel. It is not part of the screen's UI root: what
// the world would draw is the object's business. The panel names the
// camera that renders it; it does not keep the camera alive.

#include <string>

#include "platform/core/Object.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/gui/UIComponent.h"

namespace gui {

class UIPanel : public engine::Component {
 public:
  const std::string& packageName() const { return m_packageName; }
  const std::string& componentName() const { return m_componentName; }

  /// Builds the item componentName of packageName (adding the package
  /// "UI/<packageName>" when it is not loaded yet), disposing the item shown
  /// before; false, logged, and no item when it cannot be built.
  bool setSource(const std::string& packageName, const std::string& componentName);
  /// The item; null when none was built or it was disposed.
  UIComponent* ui() const { return m_ui.get(); }
  /// The camera that renders the panel; null when none was chosen or it is gone.
  engine::Camera* renderCamera() const { return m_renderCamera.get(); }
  void setRenderCamera(engine::Camera* camera) { m_renderCamera = camera; }   // null clears

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void disposeUi();

  std::string m_packageName;
  std::string m_componentName;
  core::WeakRef<UIComponent> m_ui;
  core::WeakRef<engine::Camera> m_renderCamera;
};

}  // namespace gui
