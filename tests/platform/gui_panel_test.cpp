// The world-space panel's render camera: a reference that neither keeps
// the camera alive nor outlives it, and that the panel never destroys.

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/gui/UIPanel.h"
#include "support/EngineTest.h"

namespace {

// Puts the panel and each camera on a scene object of its own, so that either can be destroyed
// while the test watches the other.
class GuiPanelTest : public EngineTest {
 protected:
  gui::UIPanel& panel() { return eng().createObject("Panel").addComponent<gui::UIPanel>(); }
  engine::Camera& camera(const char* name) { return eng().createObject(name).addComponent<engine::Camera>(); }
};

TEST_F(GuiPanelTest, TheRenderCameraIsHeldWeakly) {
  gui::UIPanel& shown = panel();
  EXPECT_EQ(shown.renderCamera(), nullptr) << "none chosen";
  engine::Camera& main = camera("Main");
  engine::Camera& other = camera("Other");
  shown.setRenderCamera(&main);
  EXPECT_EQ(shown.renderCamera(), &main);
  shown.setRenderCamera(&other);
  EXPECT_EQ(shown.renderCamera(), &other);

  eng().destroy(other.sceneObject());
  // The reference is read after a frame has run, once the destruction has taken effect.
  frames(1);
  EXPECT_EQ(shown.renderCamera(), nullptr) << "gone with its object";

  shown.setRenderCamera(&main);
  shown.setRenderCamera(nullptr);
  EXPECT_EQ(shown.renderCamera(), nullptr);

  // A weak reference watches the camera without keeping it alive, so it would turn empty if
  // destroying the panel's object took the camera along.
  core::WeakRef<engine::Camera> kept(&main);
  shown.setRenderCamera(&main);
  eng().destroy(shown.sceneObject());
  frames(1);
  EXPECT_TRUE(kept) << "the panel does not take the camera with it";
}

}  // namespace
