// A model's nodes made into child objects: names, poses that put every part
// where the model has it, and the shared meshes and materials they show.

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Layers.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Model.h"
#include "platform/engine/Renderer.h"
#include "support/EngineTest.h"
#include "support/GlbWriter.h"

namespace {

class ModelInstance : public EngineTest {};

// A cart: a body with a wheel under it, the body drawn in two primitives
// (the second without a material), and a flag as a second scene root.
std::shared_ptr<const engine::Model> cart() {
  glb::Scene scene;
  scene.materials.push_back({{0, 1, 0, 1}});
  scene.meshes.push_back({"body", {glb::box({2, 1, 1}, {0, 0, 0}, 0), glb::box({0.5f, 0.5f, 0.5f}, {0, 1, 0})}});
  scene.meshes.push_back({"wheel", {glb::box({0.5f, 0.5f, 0.2f}, {0, 0, 0}, 0)}});
  scene.nodes.push_back({"Body", {1, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), {1, 1, 1}, 0, {1}});
  scene.nodes.push_back({"Wheel", {2, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 1, {}});
  scene.nodes.push_back({"Flag", {0, 3, 0}, {1, 0, 0, 0}, {1, 1, 1}, -1, {}});
  const auto bytes = glb::write(scene);
  engine::ModelReadResult result = engine::readModel(bytes.data(), bytes.size(), "cart");
  EXPECT_TRUE(result.ok()) << result.error;
  return result.model;
}

TEST_F(ModelInstance, NodesBecomeNamedChildObjectsWherePartsSitInTheModel) {
  auto model = cart();
  ASSERT_NE(model, nullptr);
  engine::SceneObject& holder = eng().createObject("Cart");
  holder.transform().setPosition({10, 0, 0});
  holder.setLayer(engine::Layers::nameToLayer("Animal"));

  std::vector<engine::SceneObject*> roots = engine::instantiateModel(*model, holder);
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Body");
  EXPECT_EQ(roots[1]->name(), "Flag");
  EXPECT_EQ(roots[0]->transform().parent(), &holder.transform());

  // The glTF body sits at x = 1 turned a quarter about z; its wheel 2 units
  // along the body's x, which the turn carries up. In the engine's mirrored
  // frame: body at x = -1, wheel 2 units above it.
  auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
  engine::Transform* wheel = holder.transform().find("Body/Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(near(roots[0]->transform().position(), {9, 0, 0}));
  EXPECT_TRUE(near(wheel->position(), {9, 2, 0})) << wheel->position().x << " " << wheel->position().y;
  EXPECT_TRUE(near(roots[1]->transform().position(), {10, 3, 0}));

  // Each object shows the model's own mesh and material.
  auto* filter = wheel->sceneObject().getComponent<engine::MeshFilter>();
  auto* renderer = wheel->sceneObject().getComponent<engine::MeshRenderer>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(filter->mesh(), model->parts[model->nodes[1].parts[0]].mesh);
  ASSERT_EQ(renderer->materials().size(), 1u);
  EXPECT_EQ(renderer->materials()[0], model->materials[0]);
  EXPECT_TRUE(renderer->meshName().empty());
  // Its world box is the wheel mesh's box where the wheel is.
  EXPECT_TRUE(near(renderer->bounds().center, {9, 2, 0}));

  // The body's second primitive hangs on a child of its own, with a plain material.
  engine::Transform* second = holder.transform().find("Body/Body#1");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->localPosition(), glm::vec3(0));
  auto* secondRenderer = second->sceneObject().getComponent<engine::MeshRenderer>();
  ASSERT_NE(secondRenderer, nullptr);
  ASSERT_EQ(secondRenderer->materials().size(), 1u);
  ASSERT_NE(secondRenderer->materials()[0], nullptr);
  EXPECT_EQ(secondRenderer->materials()[0]->shaderName, "Standard");
  EXPECT_EQ(second->sceneObject().getComponent<engine::MeshFilter>()->mesh(),
            model->parts[model->nodes[0].parts[1]].mesh);
  // Every part is on the holder's layer, so a camera that draws the holder draws its parts.
  for (const engine::Transform* part : {&roots[0]->transform(), wheel, second, &roots[1]->transform()})
    EXPECT_EQ(part->sceneObject().layer(), holder.layer()) << part->sceneObject().name();
  // A node that draws nothing has no renderer.
  EXPECT_EQ(roots[1]->getComponent<engine::MeshRenderer>(), nullptr);

  // A second cart shares the meshes; its parts move on their own.
  engine::SceneObject& other = eng().createObject("Other");
  engine::instantiateModel(*model, other);
  engine::Transform* otherWheel = other.transform().find("Body/Wheel");
  ASSERT_NE(otherWheel, nullptr);
  EXPECT_EQ(otherWheel->sceneObject().getComponent<engine::MeshFilter>()->mesh(), filter->mesh());
  otherWheel->setLocalPosition({0, 0, 0});
  EXPECT_TRUE(near(wheel->position(), {9, 2, 0}));
}

}  // namespace
