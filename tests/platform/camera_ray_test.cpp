// The ray through a screen point: the inverse of the camera's projection
// for turned cameras, both projections and cameras that draw into part of
// the screen; and the press cast scene code makes with it (100 units,
// "Animal" only).

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

/// How far `p` lies from the ray's line.
float offLine(const engine::Ray& ray, glm::vec3 p) {
  const glm::vec3 v = p - ray.origin;
  return glm::length(v - glm::dot(v, ray.direction) * ray.direction);
}

class CameraRayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng().screen().setSize(1000, 500);
  }
  engine::Camera& camera(glm::vec3 position, glm::vec3 euler) {
    auto& o = eng().createObject("cam");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<engine::Camera>();
  }
};

TEST_F(CameraRayTest, TheRayThroughAPointsScreenPointPassesThroughThePoint) {
  struct Case {
    const char* what;
    bool orthographic;
    engine::ViewportRect rect;
    float aspect;   // 0: follow the rect
  };
  const Case cases[] = {
      {"perspective, whole screen", false, {}, 0},
      {"perspective, lower-right part", false, {0.5f, 0.1f, 0.45f, 0.6f}, 0},
      {"perspective, part, aspect set", false, {0.2f, 0.3f, 0.3f, 0.3f}, 0.75f},
      {"orthographic, whole screen", true, {}, 0},
      {"orthographic, part", true, {0.1f, 0.5f, 0.4f, 0.5f}, 0},
  };
  const glm::vec3 points[] = {{0, 0, 8}, {3, -1, 12}, {-4, 2.5f, 5}, {1, 1, 40}};
  for (const Case& c : cases) {
    engine::Camera& cam = camera({2, 1, -3}, {12, 35, 5});
    cam.setFieldOfView(50);
    cam.setOrthographic(c.orthographic);
    cam.setOrthographicSize(4);
    cam.setRect(c.rect);
    cam.setAspect(c.aspect);
    for (const glm::vec3& local : points) {
      // Points given in the camera's frame, so that each lies in front of it.
      const glm::vec3 p = cam.transform().position() + cam.transform().rotation() * local;
      const glm::vec3 screen = cam.worldToScreenPoint(p);
      const engine::Ray ray = cam.screenPointToRay({screen.x, screen.y});
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.what;
      EXPECT_LT(offLine(ray, p), 1e-3f) << c.what << " at depth " << local.z;
      EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f) << c.what << ": the point lies ahead";
      EXPECT_NEAR(cam.worldToCameraPoint(ray.origin).z, cam.nearClipPlane(), 1e-4f)
          << c.what << ": the ray starts on the near plane";
    }
    eng().destroyImmediate(cam.sceneObject());
  }
}

TEST_F(CameraRayTest, APartOfTheScreenHoldsTheWholeView) {
  engine::Camera& cam = camera({0, 0, 0}, {0, 0, 0});
  cam.setFieldOfView(90);   // at depth d the view is 2d high
  cam.setRect({0.5f, 0.2f, 0.5f, 0.8f});   // 500 x 400 pixels from (500, 100)
  EXPECT_FLOAT_EQ(cam.aspect(), 1.25f);
  struct Case {
    glm::vec3 world;
    glm::vec2 screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {750, 300}},         // the rect's centre
      {{-12.5f, -10, 10}, {500, 100}},  // its bottom-left corner
      {{12.5f, 10, 10}, {1000, 500}},   // its top-right corner
  };
  for (const Case& c : cases) {
    const glm::vec3 s = cam.worldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(cam.worldToViewportPoint(c.world).x, (c.screen.x - 500) / 500, 1e-5f) << "viewport points are the rect's";
  }
  // The rect's top-right corner looks along (aspect, 1, 1).
  const engine::Ray corner = cam.screenPointToRay({1000, 500});
  EXPECT_LT(glm::distance(corner.direction, glm::normalize(glm::vec3(1.25f, 1, 1))), 1e-5f);

  // A copy draws where the original does.
  auto& copy = eng().instantiate(cam.sceneObject());
  EXPECT_EQ(copy.getComponent<engine::Camera>()->rect(), cam.rect());
}

TEST_F(CameraRayTest, APressCastMeetsOnlyEnabledAnimalsWithinAHundred) {
  engine::Camera& cam = camera({0, 1, 0}, {0, 0, 0});
  const std::uint32_t animals = engine::Layers::maskOf(engine::Layers::nameToLayer("Animal"));
  // A box 1 deep whose near face lies `distance` along the ray from its origin.
  auto box = [&](const char* name, float distance, const char* layer) -> engine::BoxCollider& {
    auto& o = eng().createObject(name);
    o.setLayer(engine::Layers::nameToLayer(layer));
    o.transform().setPosition({0, 1, cam.nearClipPlane() + distance + 0.5f});
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setLocalBox(engine::Bounds({0, 0, 0}, {1, 1, 1}));
    return c;
  };
  box("wall", 2, "Default");
  box("hidden", 4, "Animal").setEnabled(false);
  engine::BoxCollider& far = box("far", 101, "Animal");
  const engine::Ray ray = cam.screenPointToRay({500, 250});

  engine::RaycastHit hit;
  EXPECT_FALSE(engine::Physics::raycast(ray.origin, ray.direction, 100, animals, hit))
      << "a wall passed through, a disabled animal and one beyond 100 missed";

  far.sceneObject().transform().setPosition({0, 1, cam.nearClipPlane() + 99 + 0.5f});
  ASSERT_TRUE(engine::Physics::raycast(ray.origin, ray.direction, 100, animals, hit));
  EXPECT_EQ(hit.collider, &far);
  EXPECT_NEAR(hit.distance, 99, 1e-3f);
}

}  // namespace
