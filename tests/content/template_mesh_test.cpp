// Templates whose renderer names a mesh asset of their package: the model's
// parts become child objects, and a mesh that cannot be read fails the
// whole creation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Model.h"
#include "platform/engine/Renderer.h"
#include "support/EngineTest.h"
#include "support/GlbWriter.h"
#include "support/PackageBuilder.h"

namespace {

using nlohmann::json;

class TemplateMesh : public EngineTest {};


// The robot's template: the mesh on the root, its own box given too (the mesh's box wins), and a child of its own.
const char* kRobotTemplate = R"({"name": "Robot", "position": [5, 0, 0],
  "renderer": {"mesh": "robot", "bounds": {"center": [0, 0, 0], "size": [9, 9, 9]}},
  "children": [{"name": "Badge"}]})";

std::shared_ptr<engine::ContentPackage> openPackage(const std::string& meshType, const std::string& meshFile,
                                                    const std::string& meshBytes) {
  std::string bytes = PackageBuilder()
                          .add("robot_figure", "template", "robot.template.json", kRobotTemplate)
                          .add("robot", meshType, meshFile, meshBytes)
                          .build();
  auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_TRUE(opened.ok()) << opened.error;
  return opened.package;
}

TEST_F(TemplateMesh, TheMeshsNodesBecomeChildrenAndTheRendererTakesItsBox) {
  auto package = openPackage("mesh", "robot.glb", glb::robotFile());
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->find("robot")->type, engine::ContentAssetType::Mesh);
  EXPECT_STREQ(engine::ContentPackage::typeName(engine::ContentAssetType::Mesh), "mesh");
  EXPECT_EQ(package->json("robot"), nullptr);   // a mesh is no JSON

  engine::SceneObject* robot = TemplateInstance::Instantiate(*package, "robot_figure");
  ASSERT_NE(robot, nullptr);
  auto* renderer = robot->getComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->meshName(), "robot");
  // Torso 2 high from 0 to 2, head a unit box centred at 2.5: 0..3 high.
  engine::Bounds box;
  box.setMinMax({-0.5f, 0, -0.5f}, {0.5f, 3, 0.5f});
  EXPECT_EQ(renderer->localBounds(), box);
  EXPECT_EQ(robot->getComponent<engine::MeshFilter>(), nullptr);

  engine::Transform* head = robot->transform().find("Torso/Head");
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(glm::length(head->position() - glm::vec3(5, 2.5f, 0)), 0.0f, 1e-5f);
  ASSERT_NE(head->sceneObject().getComponent<engine::MeshFilter>(), nullptr);
  EXPECT_NE(robot->transform().find("Badge"), nullptr);

  // A second robot shares the model the package read once.
  engine::SceneObject* second = TemplateInstance::Instantiate(*package, "robot_figure");
  ASSERT_NE(second, nullptr);
  auto model = package->model("robot");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(package->model("robot"), model);
  EXPECT_EQ(second->transform().find("Torso/Head")->sceneObject().getComponent<engine::MeshFilter>()->mesh(),
            head->sceneObject().getComponent<engine::MeshFilter>()->mesh());
  EXPECT_EQ(package->model("robot_figure"), nullptr);   // a template is no mesh

  package->unload(false);
  EXPECT_EQ(package->model("robot"), model);
  package->unload(true);
  EXPECT_EQ(package->model("robot"), nullptr);
}

TEST_F(TemplateMesh, AMeshThatCannotBeReadFailsTheCreation) {
  struct Case {
    const char* what;
    std::string type;
    std::string bytes;
  };
  std::string cut = glb::robotFile();
  cut.resize(cut.size() / 2);
  const std::vector<Case> cases{
      {"a cut file", "mesh", cut},
      {"not a glb at all", "mesh", "solid cube\nendsolid\n"},
      {"a data asset in its place", "data", "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto package = openPackage(c.type, c.type == "mesh" ? "robot.glb" : "robot.json", c.bytes);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(TemplateInstance::Instantiate(*package, "robot_figure"), nullptr);
    EXPECT_EQ(eng().objectCount(), 0u);
  }
  EXPECT_TRUE(log.containsPart("[Model] robot: "));

  // No mesh asset at all, and a tree made without a package.
  std::string bytes = PackageBuilder().add("robot_figure", "template", "robot.template.json", kRobotTemplate).build();
  auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(TemplateInstance::Instantiate(*opened.package, "robot_figure"), nullptr);
  EXPECT_EQ(TemplateInstance::Instantiate(json::parse(kRobotTemplate)), nullptr);
  EXPECT_EQ(TemplateInstance::Instantiate(json::parse(R"({"name": "n", "renderer": {"mesh": 3}})")), nullptr);
  EXPECT_EQ(eng().objectCount(), 0u);
}

TEST_F(TemplateMesh, AMeshAssetMustBeAGlbFile) {
  std::string bytes = PackageBuilder().add("robot", "mesh", "robot.obj", "o cube\n").build();
  auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_FALSE(opened.ok());
  EXPECT_NE(opened.error.find("file ending"), std::string::npos) << opened.error;
}

}  // namespace
