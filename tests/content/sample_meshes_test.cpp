// The sample course's meshes (tools/make_sample_meshes.py) read by the
// game's own model reader: every mesh of every package that draws the course
// world, the battles and the lessons opens, and the box the game finds for a
// mesh is the box of the renderer that names it, so shapes take the place of
// the boxes without changing the world's scale or facing the wrong way.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Model.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/MD5Util.h"
#include "support/EngineTest.h"

#ifndef SAMPLE_COURSE_STORE
#error "SAMPLE_COURSE_STORE names the folder that the sample_course target writes"
#endif

namespace {

// The scrambled packages of the course that carry meshes, by the url the game asks for.
const char* const kPackagesWithMeshes[] = {
    "scene/park.ab",          "cardscene/park.ab",       "vehicle/allex_alligator.ab",
    "monster/slime_green.ab", "monster/slime_blue.ab",   "monster/slime_red.ab",
    "characters/ann.ab",      "characters/bob.ab",       "flock/crow.ab",
    "component/mushroom_01.ab", "component/mushroom_06.ab", "component/crystal_01.ab",
};

std::shared_ptr<engine::ContentPackage> openScrambled(const std::string& url) {
  const std::string path = std::string(SAMPLE_COURSE_STORE) + "/android2018/encrypt/" + MD5Util::MD5Encrypt(url);
  engine::ContentPackageResult opened =
      engine::ContentPackage::openFile(path, engine::ContentPackage::bundleOffset(url));
  EXPECT_TRUE(opened.package) << url << ": " << opened.error;
  return opened.package;
}

// Every node of a template tree or scene whose renderer names a mesh.
void meshNodes(const nlohmann::json& node, std::vector<const nlohmann::json*>& out) {
  if (!node.is_object()) return;
  if (auto renderer = node.find("renderer"); renderer != node.end() && renderer->contains("mesh"))
    out.push_back(&node);
  for (const char* key : {"roots", "children"})
    if (auto list = node.find(key); list != node.end() && list->is_array())
      for (const auto& child : *list) meshNodes(child, out);
}

glm::vec3 vec3Of(const nlohmann::json& list) {
  return {list.at(0).get<float>(), list.at(1).get<float>(), list.at(2).get<float>()};
}

TEST(SampleCourseMeshes, EveryMeshOpensWithPartsAndMaterials) {
  for (const char* url : kPackagesWithMeshes) {
    SCOPED_TRACE(url);
    auto package = openScrambled(url);
    ASSERT_TRUE(package);
    const auto meshAssets = package->assetsOfType(engine::ContentAssetType::Mesh);
    EXPECT_FALSE(meshAssets.empty());
    for (const engine::ContentAsset* asset : meshAssets) {
      SCOPED_TRACE(asset->name);
      std::shared_ptr<const engine::Model> model = package->model(asset->name);
      ASSERT_TRUE(model);
      EXPECT_FALSE(model->roots.empty());
      ASSERT_FALSE(model->parts.empty());
      for (const engine::ModelPart& part : model->parts) {
        ASSERT_TRUE(part.mesh);
        EXPECT_GE(part.material, 0) << "every part has its colour";
      }
      for (const engine::ModelNode& node : model->nodes) EXPECT_FALSE(node.name.empty());
    }
  }
}

TEST(SampleCourseMeshes, EachMeshFillsTheBoxOfTheRendererThatNamesIt) {
  int compared = 0;
  for (const char* url : kPackagesWithMeshes) {
    SCOPED_TRACE(url);
    auto package = openScrambled(url);
    ASSERT_TRUE(package);
    for (const engine::ContentAsset& asset : package->assets()) {
      if (asset.type != engine::ContentAssetType::Template && asset.type != engine::ContentAssetType::Scene) continue;
      std::shared_ptr<const nlohmann::json> tree = package->json(asset.name);
      ASSERT_TRUE(tree) << asset.name;
      std::vector<const nlohmann::json*> nodes;
      meshNodes(*tree, nodes);
      for (const nlohmann::json* node : nodes) {
        const nlohmann::json& renderer = node->at("renderer");
        const std::string mesh = renderer.at("mesh").get<std::string>();
        SCOPED_TRACE(node->at("name").get<std::string>() + " draws " + mesh);
        std::shared_ptr<const engine::Model> model = package->model(mesh);
        ASSERT_TRUE(model) << "the mesh is an asset of the same package";
        if (!renderer.contains("bounds")) continue;
        const glm::vec3 center = vec3Of(renderer["bounds"].at("center"));
        const glm::vec3 size = vec3Of(renderer["bounds"].at("size"));
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_NEAR(model->bounds.center[axis], center[axis], 2e-3f) << "axis " << axis;
          EXPECT_NEAR(model->bounds.size()[axis], size[axis], 2e-3f) << "axis " << axis;
        }
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 20);
}

TEST(SampleCourseMeshes, ASlimesLeftEyeIsOnItsLeftAndBothLookToTheFront) {
  // The reader mirrors x into the game's frame: a part the file calls left must end up at -x, and the eyes
  // on the front (+z), where the vehicle sees them.
  auto package = openScrambled("monster/slime_green.ab");
  ASSERT_TRUE(package);
  std::shared_ptr<const engine::Model> model = package->model("slime");
  ASSERT_TRUE(model);
  auto placeOf = [&](const std::string& name) -> const engine::ModelNode* {
    for (const engine::ModelNode& node : model->nodes)
      if (node.name == name) return &node;
    return nullptr;
  };
  const engine::ModelNode* left = placeOf("Eye_L");
  const engine::ModelNode* right = placeOf("Eye_R");
  ASSERT_TRUE(left && right);
  // Both eyes hang from the body node, which sits at the model's middle in x and z.
  EXPECT_LT(left->position.x, 0.0f);
  EXPECT_GT(right->position.x, 0.0f);
  EXPECT_GT(left->position.z, 0.0f);
  EXPECT_GT(right->position.z, 0.0f);
}

// Templates and scenes that need no game components, built as the game builds them.
class SampleCourseShapes : public EngineTest {};

TEST_F(SampleCourseShapes, TemplatesGrowTheirModelsAndKeepTheNamesTheGameLooksFor) {
  struct Case {
    const char* url;
    const char* templateName;
    const char* drawn;      // the node that names a mesh
    const char* modelRoot;  // a node of its model, now a child object of it
    const char* kept;       // a path the game finds by name, unchanged by the model's parts
  };
  const Case cases[] = {
      {"characters/ann.ab", "ann", "Body", "Legs", "Pelvis/Spine/Head"},
      {"characters/bob.ab", "bob", "Body", "Legs", "Pelvis/Spine/RightHand/RightHandAnchor"},
      {"component/mushroom_01.ab", "mushroom_01", "Cap", "Dome", "Stem"},
      {"component/crystal_02.ab", "crystal_02", "Crystal", "Gem", "Crystal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto package = openScrambled(c.url);
    ASSERT_TRUE(package);
    engine::SceneObject* root = TemplateInstance::Instantiate(*package, c.templateName);
    ASSERT_NE(root, nullptr);
    engine::Transform* drawn = root->transform().find(c.drawn);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn->find(c.modelRoot), nullptr);
    auto* renderer = drawn->sceneObject().getComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->meshName().empty());
    engine::Transform* kept = root->transform().find(c.kept);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->sceneObject().name(), std::string(c.kept).substr(std::string(c.kept).rfind('/') + 1));
  }
}

TEST_F(SampleCourseShapes, BothParksBuildWithTheirShapesAndTheLessonWallKeepsNoRendererOfItsOwn) {
  for (const char* url : {"scene/park.ab", "cardscene/park.ab"}) {
    SCOPED_TRACE(url);
    auto package = openScrambled(url);
    ASSERT_TRUE(package);
    bool built = false;
    auto load = eng().scenes().loadSceneAdditiveAsync(
        url, [&] { built = TemplateInstance::InstantiateScene(*package, "park"); });
    frames(1);
    ASSERT_TRUE(built);
    engine::SceneObject* ground = eng().findByPath("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_FALSE(ground->transform().children().empty()) << "the lawn's model under the ground";
  }
  // The screen behaviours take the material of a renderer on the part they are told ("wall"); the bricks
  // hang below it so that the videos keep going to the screen.
  engine::SceneObject* wall = eng().findByPath("wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->getComponent<engine::Renderer>(), nullptr);
  EXPECT_NE(wall->transform().find("bricks"), nullptr);
}

}  // namespace
