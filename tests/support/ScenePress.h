#pragma once
// A child's finger held on an object of the 3D scene: a touch on the UI
// root at the stage point where the camera shows the object (the centre
// of its box collider, else its position), held until release. The touch
// goes through the UI as every touch does, so whatever UI covers that
// point takes it first; only a touch no UI object takes reaches the
// gesture recogniser and the battles' press rays.
//
//   ScenePress press;
//   press.begin(monster, *vehicle.cam());   // the drag starts
//   engine.runFrames(20);                    // held
//   press.end();                             // the drag ends

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIRoot.h"

class ScenePress {
 public:
  /// The world point a press on the object aims at: its box collider's centre, else its position.
  static glm::vec3 aimOf(const engine::SceneObject& object) {
    if (const auto* box = object.getComponent<engine::BoxCollider>()) return box->bounds().center;
    return object.transform().position();
  }

  /// The stage point (root coordinates, y down) of a screen point (pixels from the bottom left).
  static glm::vec2 stagePointOfScreen(glm::vec2 screen) {
    const gui::UIRoot& root = gui::UIRoot::inst();
    const engine::Screen& s = engine::Screen::current();
    const float sw = static_cast<float>(s.width());
    const float sh = static_cast<float>(s.height());
    return {screen.x * root.width() / sw, (sh - screen.y) * root.height() / sh};
  }

  /// The stage point where `camera` shows the world point.
  static glm::vec2 stagePointOf(const engine::Camera& camera, glm::vec3 world) {
    const glm::vec3 screen = camera.worldToScreenPoint(world);
    return stagePointOfScreen({screen.x, screen.y});
  }

  /// Touches down on the object as `camera` shows it; the UI object that took the touch, or none.
  gui::UIObject* begin(const engine::SceneObject& object, const engine::Camera& camera) {
    m_point = stagePointOf(camera, aimOf(object));
    m_held = true;
    return gui::UIRoot::inst().touchBegin(m_point);
  }

  /// Lifts the finger where it went down; nothing when no press is held.
  void end() {
    if (!m_held) return;
    m_held = false;
    gui::UIRoot::inst().touchEnd(m_point);
  }

  bool held() const { return m_held; }
  glm::vec2 point() const { return m_point; }   // the stage point of the last press

 private:
  glm::vec2 m_point{0.0f};
  bool m_held = false;
};
