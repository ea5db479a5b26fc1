// Renderers and terrains (world boxes, visibility), the layer table, the
// shader registry and the highlight components.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/HighlightEffect.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "support/EngineTest.h"

namespace {

::testing::AssertionResult near3(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  // Compares the length of the difference, so tol bounds the distance as a whole and not each
  // axis. A NaN in either vector makes the comparison false and so fails the check.
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

TEST(Layers, FixedTableBothWays) {
  struct Case {
    const char* name;
    int layer;
  };
  // The numbers are not contiguous: 3, 6 and 7 are left out between 0 and 16. Each row is checked
  // in both directions, so a name and its number have to agree.
  const std::vector<Case> cases{{"Default", 0},   {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                                {"UI", 5},        {"Floor", 8},         {"Place", 9},          {"Screen", 10},
                                {"Props", 11},    {"Humanoid", 12},     {"Animal", 13},        {"RenderMiddle", 14},
                                {"RenderFront", 15}, {"Selected", 16}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Layers::nameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(engine::Layers::layerToName(c.layer), c.name) << c.layer;
  }
  // Unknown names, different case, and unnamed or impossible slots.
  for (const char* unknown : {"", "props", "Nope", " Default"}) EXPECT_EQ(engine::Layers::nameToLayer(unknown), -1);
  // 3 falls in the gap between "Ignore Raycast" and "Water". -1 and 32 lie just outside the slots
  // 0 to 31. All of them give an empty name rather than an error.
  for (int slot : {3, 31, -1, 32}) EXPECT_EQ(engine::Layers::layerToName(slot), "");
}

class RendererTest : public EngineTest {
 protected:
  // Sets the box in the object's own space. The new object is not moved here, so world and local
  // box agree until a test moves, turns or scales it.
  engine::MeshRenderer& box(glm::vec3 center, glm::vec3 size, const char* name = "box") {
    auto& r = eng().createObject(name).addComponent<engine::MeshRenderer>();
    r.setLocalBounds(engine::Bounds(center, size));
    return r;
  }
  // The camera keeps its starting pose and looks along +z: the visibility test counts z = 10 as in
  // view and z = -10 as behind.
  engine::Camera& mainCamera() {
    auto& o = eng().createObject("cam");
    o.setTag("MainCamera");
    return o.addComponent<engine::Camera>();
  }
};

TEST_F(RendererTest, WorldBoxFollowsTheObject) {
  auto& r = box({1, 0, 0}, {2, 4, 6});
  EXPECT_TRUE(near3(r.bounds().center, {1, 0, 0}));
  EXPECT_TRUE(near3(r.bounds().size(), {2, 4, 6}));

  auto& parent = eng().createObject("parent").transform();
  parent.setPosition({0, 10, 0});
  parent.setLocalScale({2, 2, 2});
  // With false the child keeps its local values and so takes on the parent's position and scale:
  // its origin lands at (0, 10, 0) and its box doubles.
  r.transform().setParent(&parent, false);
  r.transform().setLocalEulerAngles({0, 90, 0});   // x and z swap
  const engine::Bounds b = r.bounds();
  // The turn takes the local centre (1, 0, 0) to (0, 0, -1), the scale makes that (0, 0, -2), and
  // the parent adds 10 in y. The size (2, 4, 6) becomes (6, 4, 2) by the swap, then (12, 8, 4).
  EXPECT_TRUE(near3(b.center, {0, 10, -2}));
  EXPECT_TRUE(near3(b.size(), {12, 8, 4}));

  // A 45 degree turn: the box around the turned box.
  r.transform().setLocalEulerAngles({0, 45, 0});
  r.transform().setLocalScale({1, 1, 1});
  r.setLocalBounds(engine::Bounds({0, 0, 0}, {2, 2, 2}));
  // A square of side 2 turned by 45 degrees spans 2 × 1.414 = 2.83, doubled by the parent to 5.66.
  // The height is not affected by the turn and is just doubled to 4.
  EXPECT_TRUE(near3(r.bounds().size(), {4 * 0.70710678f * 2, 4, 4 * 0.70710678f * 2}));

  auto& terrain = eng().createObject("ground").addComponent<engine::Terrain>();
  terrain.setLocalBounds(engine::Bounds({5, 0, 5}, {10, 1, 10}));
  terrain.transform().setPosition({100, 0, 0});
  // A terrain's box follows its object by the same rule: 100 + 5 = 105 in x.
  EXPECT_TRUE(near3(terrain.bounds().center, {105, 0, 5}));
}

TEST_F(RendererTest, VisibleToAnEnabledCameraThatDrawsItsLayer) {
  auto& r = box({0, 0, 0}, {1, 1, 1});
  r.transform().setPosition({0, 0, 10});
  EXPECT_FALSE(r.isVisible()) << "no camera";
  auto& cam = mainCamera();
  EXPECT_TRUE(r.isVisible());

  struct Case {
    const char* what;
    std::function<void()> change, undo;
  };
  // Each row breaks one condition and then restores it, so the check after undo() shows that
  // nothing else kept the box hidden and that the next row starts from a visible one.
  const std::vector<Case> cases{
      {"renderer disabled", [&] { r.setEnabled(false); }, [&] { r.setEnabled(true); }},
      {"object inactive", [&] { r.sceneObject().setActive(false); }, [&] { r.sceneObject().setActive(true); }},
      {"camera disabled", [&] { cam.setEnabled(false); }, [&] { cam.setEnabled(true); }},
      {"behind the camera", [&] { r.transform().setPosition({0, 0, -10}); },
       [&] { r.transform().setPosition({0, 0, 10}); }},
      {"layer not drawn",
       [&] { r.sceneObject().setLayer(engine::Layers::nameToLayer("RenderFront"));
             // The undo resets the object's layer but not this mask, so from here on the main
             // camera no longer draws "RenderFront".
             cam.setCullingMask(~engine::Layers::maskOf(engine::Layers::nameToLayer("RenderFront"))); },
       [&] { r.sceneObject().setLayer(0); }},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_FALSE(r.isVisible()) << c.what;
    c.undo();
    EXPECT_TRUE(r.isVisible()) << "after undoing: " << c.what;
  }
  // Any camera will do, tagged or not.
  auto& front = eng().createObject("FrontCamera").addComponent<engine::Camera>();
  front.setCullingMask(engine::Layers::maskOf(engine::Layers::nameToLayer("RenderFront")));
  r.sceneObject().setLayer(engine::Layers::nameToLayer("RenderFront"));
  // Only the second camera can account for this: the main camera's mask has lacked the layer since
  // the last row above.
  EXPECT_TRUE(r.isVisible());
}

TEST_F(RendererTest, ShaderRegistryAndMaterials) {
  // Looking up a name does not register it.
  EXPECT_EQ(engine::Shader::find("Standard"), nullptr);
  auto standard = engine::Shader::registerShader("Standard");
  EXPECT_EQ(engine::Shader::registerShader("Standard"), standard) << "registered once";
  EXPECT_EQ(engine::Shader::find("Standard"), standard);
  // Names are matched with their case.
  EXPECT_EQ(engine::Shader::find("standard"), nullptr);

  engine::Material m("Standard");
  // Giving a name does not attach a shader, even though "Standard" is registered at this point.
  EXPECT_EQ(m.shader, nullptr);
  EXPECT_EQ(m.color, glm::vec4(1.0f));
}

// Means something only when it runs after the test above in the same process, which is
// googletest's default order. Run alone it passes without testing the clean-up.
TEST_F(RendererTest, ShadersAreForgottenWithTheEngine) {
  // The previous test registered "Standard"; each engine starts clean.
  EXPECT_EQ(engine::Shader::find("Standard"), nullptr);
}

TEST_F(RendererTest, HighlightComponents) {
  auto& o = eng().createObject("toy");
  auto& h = o.addComponent<engine::HighlightEffect>();
  EXPECT_FALSE(h.isOn());
  // One call both stores the colour and switches the highlight on.
  h.setConstantHighlight({1, 0, 0, 1});
  EXPECT_TRUE(h.isOn());
  EXPECT_EQ(h.color(), glm::vec4(1, 0, 0, 1));
  h.highlightOff();
  EXPECT_FALSE(h.isOn());
}

}  // namespace
