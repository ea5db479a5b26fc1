// Templates made without a content package (the game's built-in prefabs)
// whose renderer names a built-in mesh, assets/Meshes/<name>.glb: the parts
// become child objects, the file is read once and shared, and a name that
// is no plain file name, a missing file or a broken one fails the creation.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/core/Paths.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"
#include "support/EngineTest.h"
#include "support/GlbWriter.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;


json figure(const json& mesh) { return {{"name", "Figure"}, {"renderer", {{"mesh", mesh}}}}; }

class BuiltInMesh : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    core::Paths::setAssetsRoot(m_assets.path());
  }
  void TearDown() override {
    core::Paths::setAssetsRoot("");
    EngineTest::TearDown();
  }
  TempFolder m_assets;
};

TEST_F(BuiltInMesh, APrefabsMeshBecomesItsPartsAndIsReadOnceForEveryCreation) {
  m_assets.write("Meshes/Robot-2_b.glb", glb::robotFile());
  engine::SceneObject* robot = TemplateInstance::Instantiate(figure("Robot-2_b"));
  ASSERT_NE(robot, nullptr);
  auto* renderer = robot->getComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->meshName(), "Robot-2_b");
  engine::Bounds box;
  box.setMinMax({-0.5f, 0, -0.5f}, {0.5f, 3, 0.5f});
  EXPECT_EQ(renderer->localBounds(), box);
  engine::Transform* head = robot->transform().find("Torso/Head");
  ASSERT_NE(head, nullptr);
  auto* headMesh = head->sceneObject().getComponent<engine::MeshFilter>();
  ASSERT_NE(headMesh, nullptr);

  // The file is gone now: a second figure still shows the model read before, the very same meshes.
  std::filesystem::remove(m_assets / "Meshes/Robot-2_b.glb");
  engine::SceneObject* second = TemplateInstance::Instantiate(figure("Robot-2_b"));
  ASSERT_NE(second, nullptr);
  engine::Transform* secondHead = second->transform().find("Torso/Head");
  ASSERT_NE(secondHead, nullptr);
  EXPECT_EQ(secondHead->sceneObject().getComponent<engine::MeshFilter>()->mesh(), headMesh->mesh());
}

TEST_F(BuiltInMesh, ANameThatIsNoPlainFileNameOrAFileThatDoesNotReadFailsTheCreation) {
  // Files where a name that reaches out of the Meshes folder would find one.
  m_assets.write("x.glb", glb::robotFile());
  m_assets.write("Meshes/a/b.glb", glb::robotFile());
  m_assets.write("Meshes/.glb", glb::robotFile());
  m_assets.write("Meshes/dotted.name.glb", glb::robotFile());
  m_assets.write("Meshes/broken.glb", "glTF but not really");
  struct Case {
    const char* what;
    json mesh;
  };
  const Case cases[] = {
      {"up a folder", "../x"},
      {"into a folder", "a/b"},
      {"empty", ""},
      {"a dot", "dotted.name"},
      {"a space", "a b"},
      {"no text", 42},
      {"missing", "Missing"},
      {"broken", "broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TemplateInstance::Instantiate(figure(c.mesh)), nullptr);
  }
  EXPECT_EQ(eng().findObjectsOfType<engine::MeshFilter>().size(), 0u) << "nothing made";

  // A file that failed is not read again: its fault is logged once.
  log.clear();
  EXPECT_EQ(TemplateInstance::Instantiate(figure("broken")), nullptr);
  EXPECT_EQ(TemplateInstance::Instantiate(figure("Missing")), nullptr);
  EXPECT_FALSE(log.containsPart("broken")) << "logged again";
  EXPECT_FALSE(log.containsPart("Missing")) << "logged again";
}

}  // namespace
