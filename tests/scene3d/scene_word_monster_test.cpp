// The word cards' monsters as the battle draws them: each built-in prefab
// shows its built-in mesh, fitted to its collider, so that wherever a child
// taps the drawn figure the tap's ray finds the monster.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/Layers.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UIPackage.h"
#include "scene3d/SceneFixture.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/monster/MonsterComponents.h"

namespace {

class SceneWordMonsterTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    MonsterComponents::Register();
  }

  engine::SceneObject* instantiate(const std::string& name) {
    const std::optional<std::string> text = engine::Resources::loadText(name);
    return text ? TemplateInstance::Instantiate(nlohmann::json::parse(*text)) : nullptr;
  }
};

TEST_F(SceneWordMonsterTest, EveryPixelOfADrawnWordMonsterIsATapOnItsCollider) {
  const engine::Color background{0.1f, 0.1f, 0.1f, 1};
  const engine::Color32 backgroundBytes = bytesOf({background.r, background.g, background.b, background.a});
  for (const char* name : {"WordMonster", "WordMonsterFillBlank", "WordMonsterTranslation"}) {
    SCOPED_TRACE(name);
    engine::Camera& cam = camera({0.4f, 1.6f, -1}, background);
    cam.transform().setRotation(glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
    engine::SceneObject* monster = instantiate(std::string("Prefabs/") + name);
    ASSERT_NE(monster, nullptr);
    auto* renderer = monster->getComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->meshName(), name);
    EXPECT_FALSE(monster->getComponentsInChildren<engine::MeshFilter>().empty()) << "the mesh's parts";
    // Turned to face the camera, as the battle turns monsters to the child.
    monster->transform().setPosition({0.6f, 0, 3.5f});
    monster->transform().setRotation(glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0)));
    // The word card floats above the figure: a panel of its own, not the body a tap aims at.
    if (engine::Transform* card = monster->transform().find("Card")) card->sceneObject().setActive(false);
    render();
    writePicture(std::string("word-monster-") + name);

    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (near(pixel(x, y), backgroundBytes, 1)) continue;
        ++drawn;
        const engine::Ray ray = cam.screenPointToRay({x + 0.5f, y + 0.5f});
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::raycast(ray.origin, ray.direction, 100, engine::Layers::kEverything, hit))
            << "pixel " << x << ", " << y;
        EXPECT_EQ(&hit.collider->sceneObject(), monster);
      }
    // The collider seen from here covers about 55 by 65 pixels; a mesh fitted to it fills much of that
    // (about 1400 of them).
    EXPECT_GT(drawn, 1000) << "the monster shows";
    eng().destroyImmediate(*monster);
    eng().destroyImmediate(cam.sceneObject());
  }
}

}  // namespace
