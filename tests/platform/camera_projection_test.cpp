// The camera's projection of world points to the viewport and the screen,
// the main camera and the view test behind renderer visibility.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "support/EngineTest.h"

namespace {

::testing::AssertionResult near3(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
  // Compares the length of the difference and not each coordinate, so `tol` bounds the total
  // distance. On failure the message shows both points.
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

class CameraProjection : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With this size a viewport point becomes pixels as x * 1000 and y * 500, which gives the
    // screen columns of the tables.
    eng().screen().setSize(1000, 500);   // aspect 2
  }
  // Each call makes a further object, so a test can hold several cameras; the engine owns them and
  // the caller gets a reference.
  engine::Camera& camera(const char* tag = "MainCamera") {
    auto& o = eng().createObject("cam");
    o.setTag(tag);
    return o.addComponent<engine::Camera>();
  }
};

TEST_F(CameraProjection, PerspectivePointsFromTheBottomLeft) {
  auto& cam = camera();
  cam.setFieldOfView(90);   // tan 45 = 1: at depth d the view is 2d high and 4d wide
  const float d = 10;
  struct Case {
    const char* what;
    glm::vec3 world, viewport, screen;
  };
  // The last row traced: (10, 5, -10) is divided by its negative depth, so x is 10 / (-10 * 2) =
  // -0.5 and y is 5 / -10 = -0.5. Mapping -1..1 to 0..1 gives 0.25 for both, on the opposite side
  // of the centre from the point itself.
  const std::vector<Case> cases{
      {"centre", {0, 0, d}, {0.5f, 0.5f, d}, {500, 250, d}},
      {"top edge", {0, d, d}, {0.5f, 1, d}, {500, 500, d}},
      {"right edge (aspect 2)", {2 * d, 0, d}, {1, 0.5f, d}, {1000, 250, d}},
      {"bottom-left corner", {-2 * d, -d, d}, {0, 0, d}, {0, 0, d}},
      {"behind: mirrored, negative depth", {d, d / 2, -d}, {0.25f, 0.25f, -d}, {250, 125, -d}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(near3(cam.worldToViewportPoint(c.world), c.viewport)) << c.what;
    EXPECT_TRUE(near3(cam.worldToScreenPoint(c.world), c.screen)) << c.what;
  }
  // Depth 0 gives finite numbers.
  const glm::vec3 p = cam.worldToScreenPoint({1, 1, 0});
  // Perspective divides by the depth, so a point in the camera's own plane needs special care to
  // stay finite. The test leaves open which x and y come out.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_FLOAT_EQ(p.z, 0);
}

TEST_F(CameraProjection, FollowsTheCameraPoseLeftHanded) {
  auto& cam = camera();
  cam.setFieldOfView(90);
  cam.transform().setPosition({5, 0, 0});
  cam.transform().setEulerAngles({0, 90, 0});   // looks along +X; its right is -Z
  EXPECT_TRUE(near3(cam.worldToCameraPoint({15, 0, 0}), {0, 0, 10}));
  EXPECT_TRUE(near3(cam.worldToCameraPoint({5, 0, -3}), {3, 0, 0}));
  // Seen from the camera the offset (10, 10, -20) is 20 to the right, 10 up and 10 deep, which is
  // the top-right corner of a view 40 wide and 20 high.
  EXPECT_TRUE(near3(cam.worldToViewportPoint({15, 10, -20}), {1, 1, 10}));
  // Scale of the camera's object changes nothing.
  cam.transform().setLocalScale({3, 3, 3});
  // If the object's scale entered the view, the depth of 10 would shrink to a third.
  EXPECT_TRUE(near3(cam.worldToCameraPoint({15, 0, 0}), {0, 0, 10}));
}

TEST_F(CameraProjection, OrthographicAndAspect) {
  auto& cam = camera();
  cam.setOrthographic(true);
  cam.setOrthographicSize(5);   // 10 high, 20 wide at aspect 2
  EXPECT_TRUE(near3(cam.worldToViewportPoint({10, 5, 3}), {1, 1, 3}));
  // Depth does not divide here: -5 of a half width of 10 is -0.5, which maps to 0.25 even behind
  // the camera.
  EXPECT_TRUE(near3(cam.worldToViewportPoint({-5, 0, -7}), {0.25f, 0.5f, -7}));   // no mirroring behind
  // A set aspect replaces the screen's: the half width drops from 10 to 5, so x = 5 is now the
  // right edge.
  cam.setAspect(1);
  EXPECT_TRUE(near3(cam.worldToViewportPoint({5, 0, 1}), {1, 0.5f, 1}));
  cam.resetAspect();
  eng().screen().setSize(500, 1000);   // the screen turned: aspect follows
  EXPECT_FLOAT_EQ(cam.aspect(), 0.5f);
}

TEST_F(CameraProjection, MainIsTheFirstActiveEnabledTaggedCamera) {
  EXPECT_EQ(engine::Camera::main(), nullptr);
  auto& other = camera("Untagged");
  EXPECT_EQ(engine::Camera::main(), nullptr);
  auto& first = camera();
  auto& second = camera();
  EXPECT_EQ(engine::Camera::main(), &first);
  first.setEnabled(false);
  EXPECT_EQ(engine::Camera::main(), &second);
  second.sceneObject().setActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  // Enabled again, `first` would be the main camera, while `second` stays inactive. The null below
  // therefore comes from the destroy mark alone, with no frame run in between.
  first.setEnabled(true);
  eng().destroy(first.sceneObject());   // marked: already gone for lookups
  EXPECT_EQ(engine::Camera::main(), nullptr);
  (void)other;
}

TEST_F(CameraProjection, ViewTestOfBoxes) {
  auto& cam = camera();
  cam.setFieldOfView(90);
  cam.setNearClipPlane(1);
  cam.setFarClipPlane(100);
  struct Case {
    const char* what;
    glm::vec3 lo, hi;
    bool inside;
  };
  // At 90 degrees and aspect 2 the half height equals the depth and the half width is twice that.
  // At depths 9 to 11 the right edge runs from 18 to 22: a box from x = 19 to 21 crosses it and
  // one from 30 lies outside. The box above starts at y = 12, over the highest edge of 11.
  const std::vector<Case> cases{
      {"in front", {-1, -1, 9}, {1, 1, 11}, true},
      {"behind", {-1, -1, -11}, {1, 1, -9}, false},
      {"beyond the far plane", {-1, -1, 101}, {1, 1, 103}, false},
      {"before the near plane", {-0.1f, -0.1f, 0.2f}, {0.1f, 0.1f, 0.5f}, false},
      {"around the camera", {-50, -50, -50}, {50, 50, 50}, true},
      {"off to the right", {30, -1, 9}, {32, 1, 11}, false},
      {"across the right edge", {19, -1, 9}, {21, 1, 11}, true},
      {"above", {-1, 12, 9}, {1, 14, 11}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(cam.intersectsView(c.lo, c.hi), c.inside) << c.what;
}

TEST_F(CameraProjection, CullingMaskByLayer) {
  auto& cam = camera();
  EXPECT_TRUE(cam.drawsLayer(engine::Layers::nameToLayer("RenderFront")));
  // Sets every layer bit but one, so that layer 0 must still be drawn.
  cam.setCullingMask(engine::Layers::kEverything & ~engine::Layers::maskOf(engine::Layers::nameToLayer("RenderFront")));
  EXPECT_FALSE(cam.drawsLayer(engine::Layers::nameToLayer("RenderFront")));
  EXPECT_TRUE(cam.drawsLayer(0));
  // The mask has 32 bits, for layers 0 to 31. Shifting by -1 or 32 would be undefined, so both
  // ends must be turned down before the mask is asked.
  EXPECT_FALSE(cam.drawsLayer(-1));
  EXPECT_FALSE(cam.drawsLayer(32));
}

}  // namespace
