// World-space panels: the panel's item drawn as a picture in the object's
// XY plane, 100 points per world unit, centred on the object.

#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"

namespace {

const nlohmann::json kSigns = nlohmann::json::parse(R"({
  "package": "Signs", "id": "sign",
  "items": [
    { "id": "s1", "name": "Sign", "size": [200, 100], "children": [
      { "name": "Board", "kind": "graph", "size": [200, 100], "shape": "rect", "fillColor": "#FF0000" },
      { "name": "Corner", "kind": "graph", "xy": [0, 0], "size": [40, 20], "shape": "rect", "fillColor": "#0000FF" }
    ] }
  ]
})");

class ScenePanelTest : public SceneTest {};

TEST_F(ScenePanelTest, APanelShowsItsItemOnItsObjectForItsCameraOnly) {
  ASSERT_NE(gui::UIPackage::addPackageFromJson(kSigns, "signs fixture"), nullptr);
  engine::Camera& cam = camera();
  auto& object = eng().createObject("Sign");
  object.transform().setPosition({0, 0, 3});
  auto& panel = object.addComponent<gui::UIPanel>();
  ASSERT_TRUE(panel.setSource("Signs", "Sign"));
  auto at = [&](glm::vec3 world) { return pixel(glm::vec2(cam.worldToScreenPoint(world))); };
  const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
  render();
  writePicture("panel");
  EXPECT_EQ(at({0, 0, 3}), red);
  EXPECT_EQ(at({0.9f, 0.4f, 3}), red) << "200 x 100 points: 2 x 1 world units";
  // The item's top-left corner (points run down from there) shows at the
  // panel's upper left, not flipped or mirrored.
  EXPECT_EQ(at({-0.8f, 0.4f, 3}), blue);
  EXPECT_EQ(at({-0.8f, -0.4f, 3}), red) << "not flipped upside down";
  EXPECT_EQ(at({1.1f, 0, 3}), black);
  EXPECT_EQ(at({0, 0.6f, 3}), black);

  engine::Camera& other = camera({0, 0, 0}, {0, 0, 0, 1}, "Other");
  other.setEnabled(false);
  panel.setRenderCamera(&other);
  render();
  EXPECT_EQ(at({0, 0, 3}), black) << "another camera renders it";
}

}  // namespace
