// Box colliders and the ray cast: the downward floor probe characters use
// (0.5 above the feet, 1.0 long, "Floor" only), what the cast skips, the
// nearest of several hits, and boxes carried by their object's pose.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

class PhysicsTest : public EngineTest {
 protected:
  // A slab 0.2 thick whose top is at height `top`.
  engine::BoxCollider& floorAt(float top, const char* layer = "Floor") {
    engine::SceneObject& o = eng().createObject("Floor");
    o.setLayer(engine::Layers::nameToLayer(layer));
    o.transform().setPosition({0, top - 0.1f, 0});
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setLocalBox(engine::Bounds({0, 0, 0}, {10, 0.2f, 10}));
    return c;
  }
  static std::uint32_t floorMask() { return engine::Layers::maskOf(engine::Layers::nameToLayer("Floor")); }
  // The characters' probe for feet at `feet`.
  static bool probe(glm::vec3 feet, engine::RaycastHit& hit) {
    return engine::Physics::raycast(feet + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.0f, floorMask(), hit);
  }
};

TEST_F(PhysicsTest, TheFloorProbeReachesHalfAMetreAboveAndBelowTheFeet) {
  struct Case {
    float floorBelowFeet;   // negative: the floor is above the feet
    bool hit;
  };
  const Case cases[] = {{0.0f, true}, {0.4f, true}, {0.5f, true}, {0.6f, false}, {-0.3f, true}, {-0.45f, true}};
  for (const auto& c : cases) {
    engine::BoxCollider& floor = floorAt(2.0f - c.floorBelowFeet);
    engine::RaycastHit hit;
    const glm::vec3 feet(1, 2, -1);
    ASSERT_EQ(probe(feet, hit), c.hit) << c.floorBelowFeet;
    if (c.hit) {
      EXPECT_NEAR(hit.point.y, 2.0f - c.floorBelowFeet, 1e-5f) << c.floorBelowFeet;
      EXPECT_NEAR(hit.point.x, 1.0f, 1e-6f);
      EXPECT_NEAR(hit.point.z, -1.0f, 1e-6f);
      EXPECT_NEAR(hit.distance, 0.5f + c.floorBelowFeet, 1e-5f);
      EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
      EXPECT_EQ(hit.collider, &floor);
    }
    eng().destroyImmediate(floor.sceneObject());
  }
}

TEST_F(PhysicsTest, ARayStartingInsideABoxDoesNotHitIt) {
  floorAt(2.55f);   // the slab spans 2.35..2.55, the probe starts at 2.5
  engine::RaycastHit hit;
  EXPECT_FALSE(probe({0, 2, 0}, hit));
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOfActiveObjectsOnTheMaskedLayersAreHit) {
  engine::RaycastHit hit;
  engine::BoxCollider& other = floorAt(0.0f, "Default");
  EXPECT_FALSE(probe({0, 0, 0}, hit));
  EXPECT_TRUE(engine::Physics::raycast({0, 0.5f, 0}, {0, -1, 0}, 1.0f, engine::Layers::kEverything, hit));
  EXPECT_EQ(hit.collider, &other);
  eng().destroyImmediate(other.sceneObject());

  engine::BoxCollider& floor = floorAt(0.0f);
  floor.setEnabled(false);
  EXPECT_FALSE(probe({0, 0, 0}, hit));
  floor.setEnabled(true);
  floor.sceneObject().setActive(false);
  EXPECT_FALSE(probe({0, 0, 0}, hit));
  floor.sceneObject().setActive(true);
  ASSERT_TRUE(probe({0, 0, 0}, hit));

  // Destroyed this frame: gone from casts at once, freed at the end of it.
  eng().destroy(floor.sceneObject());
  EXPECT_FALSE(probe({0, 0, 0}, hit));
  frames(1);
  EXPECT_TRUE(engine::BoxCollider::allColliders().empty());
}

TEST_F(PhysicsTest, TheNearestHitWinsAndAMissLeavesTheHitAlone) {
  floorAt(-0.3f);
  engine::BoxCollider& upper = floorAt(-0.1f);
  floorAt(-0.2f);
  engine::RaycastHit hit;
  ASSERT_TRUE(probe({0, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &upper);

  engine::RaycastHit untouched;
  untouched.distance = 42.0f;
  EXPECT_FALSE(probe({20, 0, 0}, untouched));   // beside the slabs
  EXPECT_FALSE(engine::Physics::raycast({0, 0.5f, 0}, {0, 0, 0}, 1.0f, floorMask(), untouched));   // no direction
  EXPECT_FALSE(engine::Physics::raycast({0, 0.5f, 0}, {0, 1, 0}, 1.0f, floorMask(), untouched));   // away from them
  EXPECT_EQ(untouched.distance, 42.0f);
  EXPECT_EQ(untouched.collider, nullptr);

  // The direction need not be of unit length; distances stay in world units.
  ASSERT_TRUE(engine::Physics::raycast({0, 0.5f, 0}, {0, -7, 0}, 1.0f, floorMask(), hit));
  EXPECT_NEAR(hit.distance, 0.6f, 1e-5f);
}

TEST_F(PhysicsTest, BoxesFollowTheirObjectsPoseScaleAndParent) {
  engine::SceneObject& parent = eng().createObject("Stage");
  parent.transform().setPosition({5, 1, 0});
  parent.transform().setLocalScale({1, 3, 1});
  engine::SceneObject& block = eng().createObject("Block");
  block.setLayer(engine::Layers::nameToLayer("Floor"));
  block.transform().setParent(&parent.transform(), false);
  block.transform().setLocalPosition({0, -0.5f, 0});   // world y 1 - 1.5 = -0.5
  auto& box = block.addComponent<engine::BoxCollider>();
  box.setLocalBox(engine::Bounds({0, 0.25f, 0}, {1, 0.5f, 1}));   // local 0..0.5 -> world -0.5..1.0

  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::raycast({5, 3, 0}, {0, -1, 0}, 5.0f, floorMask(), hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
  EXPECT_NEAR(box.bounds().min().y, -0.5f, 1e-5f);
  EXPECT_NEAR(box.bounds().max().y, 1.0f, 1e-5f);

  // Turned 45 degrees about X, a unit cube meets a ray down its middle at its edge.
  block.transform().setParent(nullptr, false);
  block.transform().setLocalScale({1, 1, 1});
  block.transform().setPosition({0, 0, 0});
  block.transform().setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  box.setLocalBox(engine::Bounds({0, 0, 0}, {1, 1, 1}));
  ASSERT_TRUE(engine::Physics::raycast({0, 3, 0.01f}, {0, -1, 0}, 5.0f, floorMask(), hit));
  EXPECT_NEAR(hit.point.y, 0.7071f - 0.01f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
  EXPECT_GT(hit.normal.y, 0.5f);

  // Flattened to nothing: never hit.
  block.transform().setLocalScale({1, 0, 1});
  EXPECT_FALSE(engine::Physics::raycast({0, 3, 0}, {0, -1, 0}, 5.0f, floorMask(), hit));
}

TEST_F(PhysicsTest, CopiesKeepTheirBox) {
  engine::BoxCollider& floor = floorAt(0.0f);
  engine::SceneObject& copy = eng().instantiate(floor.sceneObject());
  auto* c = copy.getComponent<engine::BoxCollider>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->localBox(), floor.localBox());
  EXPECT_EQ(engine::BoxCollider::allColliders().size(), 2u);
}

}  // namespace
