// Scene objects built from object templates: the node fields, and
// untrusted content that fails the whole creation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

class TemplateNodes : public EngineTest {};

TEST_F(TemplateNodes, EveryFieldOfANode) {
  auto standard = engine::Shader::registerShader("Standard");
  const json tree = json::parse(R"({
    "name": "Tree", "tag": "Props", "layer": "Props",
    "position": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2],
    "renderer": {"bounds": {"center": [0, 1, 0], "size": [1, 2, 1]}, "materials": ["Standard", null, "Missing"]},
    "children": [
      {"name": "Ground", "terrain": {"bounds": {"center": [0, 0, 0], "size": [10, 0, 10]}}},
      {"name": "Hidden", "active": false, "children": [{"name": "Leaf"}]}
    ]})");
  engine::SceneObject* root = TemplateInstance::Instantiate(tree);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Tree");
  EXPECT_EQ(root->tag(), "Props");
  EXPECT_EQ(root->layer(), engine::Layers::nameToLayer("Props"));
  EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(root->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(root->transform().localScale(), glm::vec3(2));
  auto* r = root->getComponent<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->localBounds(), engine::Bounds({0, 1, 0}, {1, 2, 1}));
  ASSERT_EQ(r->materials().size(), 3u);
  EXPECT_EQ(r->materials()[0]->shader, standard);
  EXPECT_EQ(r->materials()[1], nullptr);
  EXPECT_EQ(r->materials()[2]->shaderName, "Missing");
  EXPECT_EQ(r->materials()[2]->shader, nullptr);

  auto* ground = root->transform().find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->sceneObject().tag(), "Untagged");
  EXPECT_EQ(ground->sceneObject().layer(), 0);
  EXPECT_EQ(ground->sceneObject().getComponent<engine::Terrain>()->localBounds().size(), glm::vec3(10, 0, 10));
  auto* leaf = root->transform().find("Hidden/Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_FALSE(root->transform().find("Hidden")->sceneObject().activeSelf());
  EXPECT_FALSE(leaf->sceneObject().activeInHierarchy());
  EXPECT_TRUE(leaf->sceneObject().activeSelf());
}

TEST_F(TemplateNodes, DefaultsOfABareNode) {
  engine::SceneObject* o = TemplateInstance::Instantiate(json{{"name", "Bare"}});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform().localPosition(), glm::vec3(0));
  EXPECT_TRUE(engine::approximately(o->transform().localRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->componentCount(), 0u);
  // A rotation that is not of unit length is normalised.
  o = TemplateInstance::Instantiate(json::parse(R"({"name": "n", "rotation": [0, 0, 0, 2]})"));
  ASSERT_NE(o, nullptr);
  EXPECT_NEAR(glm::length(o->transform().localRotation()), 1, 1e-6);
}

TEST_F(TemplateNodes, AnyBadFieldFailsTheWholeTree) {
  const std::vector<std::pair<const char*, const char*>> bad{
      {"position of two", R"({"position": [1, 2]})"},
      {"position as text", R"({"position": "1,2,3"})"},
      {"a number as text", R"({"scale": [1, "2", 3]})"},
      {"too large for a float", R"({"position": [1e300, 0, 0]})"},
      {"rotation of three", R"({"rotation": [0, 0, 0]})"},
      {"zero rotation", R"({"rotation": [0, 0, 0, 0]})"},
      {"tag not a text", R"({"tag": 5})"},
      {"empty tag", R"({"tag": ""})"},
      {"unknown layer", R"({"layer": "NoSuchLayer"})"},
      {"layer as a number", R"({"layer": 8})"},
      {"active as a number", R"({"active": 1})"},
      {"renderer not an object", R"({"renderer": []})"},
      {"bounds not an object", R"({"renderer": {"bounds": [1, 2, 3]}})"},
      {"negative size", R"({"terrain": {"bounds": {"size": [1, -1, 1]}}})"},
      {"materials not a list", R"({"renderer": {"materials": "Standard"}})"},
      {"a material as a number", R"({"renderer": {"materials": [3]}})"},
      {"children not a list", R"({"children": {}})"},
  };
  for (const auto& [what, fields] : bad) {
    // The bad fields sit on a grandchild, so a failure leaves nothing behind.
    json leaf = json::parse(fields);
    leaf["name"] = "leaf";
    json tree = {{"name", "root"}, {"children", json::array({{{"name", "mid"}, {"children", json::array({leaf})}}})}};
    const std::size_t before = eng().objectCount();
    EXPECT_EQ(TemplateInstance::Instantiate(tree), nullptr) << what;
    EXPECT_EQ(eng().objectCount(), before) << what;
  }
  // Too deep.
  json deep = {{"name", "n"}};
  for (int i = 0; i < TemplateInstance::kMaxDepth; ++i) deep = {{"name", "n"}, {"children", json::array({deep})}};
  EXPECT_EQ(TemplateInstance::Instantiate(deep), nullptr);
  EXPECT_EQ(eng().objectCount(), 0u);
}

}  // namespace
