#pragma once
// Shared set-up of the world-anchored icon tests: the ViewCom package with
// its classes, a 540 x 960 screen under the 1080 x 1920 root, and a main
// camera at the origin looking along +Z with a 90 degree view, so at depth
// d the view spans [-d a, d a] x [-d, d] (a = 540 / 960). Scene objects
// made with a renderer box of a chosen size stand for targets.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace icons_test {

class IconsFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    eng().screen().setSize(540, 960);
    engine::SceneObject& o = eng().createObject("Main Camera");
    o.setTag("MainCamera");
    camera = &o.addComponent<engine::Camera>();
    camera->setFieldOfView(90);
  }

  static constexpr float kAspect = 540.0f / 960.0f;
  /// The world point at depth d that lands on the root point (x, y).
  static glm::vec3 worldAt(float x, float y, float d) {
    return {(x / 1080 * 2 - 1) * d * kAspect, (1 - y / 1920 * 2) * d, d};
  }

  /// A target at `position` whose renderer box is `height` tall.
  engine::SceneObject& target(const std::string& name, glm::vec3 position, float height = 1) {
    engine::SceneObject& o = eng().createObject(name);
    o.transform().setPosition(position);
    o.addComponent<engine::MeshRenderer>().setLocalBounds(engine::Bounds({0, 0, 0}, {1, height, 1}));
    return o;
  }

  /// Where a view's own position (its anchor) lies in root coordinates.
  static glm::vec2 onRoot(const gui::UIObject& view) {
    glm::vec2 xy{view.x(), view.y()};
    const gui::UIComponent* parent = view.parent();
    return parent ? gui::UIRoot::inst().globalToLocal(parent->localToGlobal(xy)) : xy;
  }

  engine::Camera* camera = nullptr;
};

inline ::testing::AssertionResult near2(glm::vec2 a, glm::vec2 b, float tol = 0.05f) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

}  // namespace icons_test
