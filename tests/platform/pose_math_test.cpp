// World-pose math in the engine's conventions: left-handed, Y up, Z
// forward, degrees, Euler angles applied Z, then X, then Y.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/PoseMath.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

namespace {

using engine::approximately;

::testing::AssertionResult near3(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Euler angles equal as rotations (360 and 0 are one angle).
::testing::AssertionResult sameRotation(const glm::quat& a, const glm::quat& b) {
  if (std::abs(glm::dot(a, b)) > 1 - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "dot " << glm::dot(a, b);
}

struct AxisCase {
  const char* what;
  glm::vec3 euler;
  glm::vec3 forward, up, right;
};

TEST(PoseMath, EulerAnglesTurnTheAxesLeftHanded) {
  const std::vector<AxisCase> cases{
      {"identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {"yaw 90 turns forward to +X", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {"yaw -90 turns forward to -X", {0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"pitch 90 turns forward down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"roll 90 turns up to -X", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      // Roll first, then pitch, then yaw: pitch 90 then yaw 90 looks down
      // with up along +X; the other order would look along +X.
      {"pitch then yaw", {90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {"roll then pitch", {90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    const glm::quat q = engine::quatFromEuler(c.euler);
    EXPECT_TRUE(near3(q * engine::kForward, c.forward)) << c.what;
    EXPECT_TRUE(near3(q * engine::kUp, c.up)) << c.what;
    EXPECT_TRUE(near3(q * engine::kRight, c.right)) << c.what;
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f) << c.what;
  }
}

TEST(PoseMath, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    glm::vec3 in, out;
  };
  const std::vector<Case> cases{
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{30, 400, -45}, {30, 40, 315}},
      {{80, 120, 200}, {80, 120, 200}},
  };
  for (const auto& c : cases) {
    const glm::vec3 e = engine::eulerFromQuat(engine::quatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // Compared as rotations: e.g. 359.99996 and 0 are the same angle.
    EXPECT_TRUE(sameRotation(engine::quatFromEuler(e), engine::quatFromEuler(c.out)))
        << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_TRUE(near3(glm::mod(e + 0.001f, 360.0f) - 0.001f, c.out, 2e-3f)) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(PoseMath, StraightUpOrDownGivesTheTurnToYaw) {
  // Pitch 90: yaw and roll turn about one axis; the reading puts it all on yaw.
  for (float pitch : {90.0f, -90.0f}) {
    const glm::quat q = engine::quatFromEuler({pitch, 30, 20});
    const glm::vec3 e = engine::eulerFromQuat(q);
    EXPECT_FLOAT_EQ(e.z, 0.0f);
    EXPECT_TRUE(sameRotation(engine::quatFromEuler(e), q)) << pitch;
  }
}

TEST(PoseMath, LookRotation) {
  struct Case {
    const char* what;
    glm::vec3 forward, up, wantForward, wantUp;
  };
  const std::vector<Case> cases{
      {"along +X", {3, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {"along -Z", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      {"tilted up keeps up in the vertical plane", {0, 1, 1}, {0, 1, 0}, glm::normalize(glm::vec3(0, 1, 1)),
       glm::normalize(glm::vec3(0, 1, -1))},
      {"straight down: no roll", {0, -1, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
      {"straight up: no roll", {0, 2, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}},
      {"another up", {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    const glm::quat q = engine::lookRotation(c.forward, c.up);
    EXPECT_TRUE(near3(q * engine::kForward, c.wantForward)) << c.what;
    EXPECT_TRUE(near3(q * engine::kUp, c.wantUp)) << c.what;
  }
  EXPECT_TRUE(approximately(engine::lookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0)));
  // The yaw of a look rotation is the heading: along +X is 90.
  EXPECT_NEAR(engine::eulerFromQuat(engine::lookRotation({1, 0, 0})).y, 90.0f, 1e-3f);
}

TEST(PoseMath, AnglesAndApproximateEquality) {
  EXPECT_NEAR(engine::angleBetween(engine::quatFromEuler({0, 0, 0}), engine::quatFromEuler({0, 90, 0})), 90, 1e-3);
  EXPECT_NEAR(engine::angleBetween(engine::quatFromEuler({0, 10, 0}), engine::quatFromEuler({0, 350, 0})), 20, 1e-3);
  // q and -q are one rotation.
  const glm::quat q = engine::quatFromEuler({20, 30, 40});
  EXPECT_FLOAT_EQ(engine::angleBetween(q, -q), 0);
  EXPECT_TRUE(approximately(q, -q));
  EXPECT_FALSE(approximately(q, engine::quatFromEuler({20, 31, 40})));

  // Vectors: squared distance below 1e-10, i.e. closer than 1e-5.
  EXPECT_TRUE(approximately(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3 + 9e-6f)));
  EXPECT_FALSE(approximately(glm::vec3(0, 0, 0), glm::vec3(0, 0, 2e-5f)));

  // A zero axis turns nothing; the axis need not be unit length.
  EXPECT_TRUE(approximately(engine::angleAxis(45, glm::vec3(0)), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(approximately(engine::angleAxis(45, {0, 5, 0}), engine::quatFromEuler({0, 45, 0})));
  EXPECT_TRUE(approximately(engine::normalizedOrIdentity(glm::quat(0, 0, 0, 0)), glm::quat(1, 0, 0, 0)));
}

class TransformPose : public EngineTest {
 protected:
  engine::Transform& make(const char* name, engine::Transform* parent = nullptr) {
    auto& t = eng().createObject(name).transform();
    if (parent) t.setParent(parent, false);
    return t;
  }
};

TEST_F(TransformPose, AxesAndEulerAnglesFollowTheParent) {
  auto& parent = make("parent");
  auto& child = make("child", &parent);
  parent.setEulerAngles({0, 90, 0});
  child.setLocalEulerAngles({90, 0, 0});
  EXPECT_TRUE(near3(child.forward(), {0, -1, 0}));
  EXPECT_TRUE(near3(child.up(), {1, 0, 0}));
  EXPECT_TRUE(near3(child.right(), {0, 0, -1}));
  EXPECT_TRUE(near3(child.localEulerAngles(), {90, 0, 0}, 1e-3f));
  child.setEulerAngles({0, 0, 0});
  EXPECT_TRUE(near3(child.forward(), {0, 0, 1}));
  EXPECT_TRUE(near3(child.localEulerAngles(), {0, 270, 0}, 1e-3f));
}

TEST_F(TransformPose, RotateInOwnFrameOrWorldFrame) {
  // Pitched down 90: its own Y axis is world +Z.
  auto& self = make("self");
  self.setEulerAngles({90, 0, 0});
  self.rotate(engine::kUp, 90, engine::Space::Self);
  EXPECT_TRUE(near3(self.forward(), {1, 0, 0}));   // about its own up, which is world +Z

  auto& world = make("world");
  world.setEulerAngles({90, 0, 0});
  world.rotate(engine::kUp, 90, engine::Space::World);
  EXPECT_TRUE(near3(world.forward(), {0, -1, 0}));  // still looks down
  EXPECT_TRUE(near3(world.up(), {1, 0, 0}));

  auto& byEuler = make("euler");
  byEuler.rotate(glm::vec3(0, 90, 0));
  EXPECT_TRUE(near3(byEuler.forward(), {1, 0, 0}));

  // Under a turned parent, Self and World differ again.
  auto& parent = make("parent");
  parent.setEulerAngles({0, 0, 90});
  auto& child = make("child", &parent);
  child.rotate(engine::kRight, 90, engine::Space::World);
  EXPECT_TRUE(near3(child.forward(), {0, -1, 0}));
  child.setLocalRotation(glm::quat(1, 0, 0, 0));
  child.rotate(engine::kRight, 90, engine::Space::Self);   // its own X is world +Y
  EXPECT_TRUE(near3(child.forward(), {1, 0, 0}));
}

TEST_F(TransformPose, RotateAroundAndLookAt) {
  auto& t = make("orbiter");
  t.setPosition({1, 0, 0});
  t.rotateAround({0, 0, 0}, engine::kUp, 90);
  EXPECT_TRUE(near3(t.position(), {0, 0, -1}));
  EXPECT_TRUE(near3(t.forward(), {1, 0, 0}));

  t.setPosition({0, 0, 0});
  t.lookAt({0, 0, -5});
  EXPECT_TRUE(near3(t.forward(), {0, 0, -1}));
  const glm::quat before = t.rotation();
  t.lookAt({0, 0, 0});   // the point it stands on: nothing to look at
  EXPECT_TRUE(approximately(t.rotation(), before));
}

TEST_F(TransformPose, PointsAndDirectionsBetweenFrames) {
  auto& parent = make("parent");
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  auto& child = make("child", &parent);
  child.setLocalPosition({0, 0, 1});
  child.setLocalScale({1, 3, 1});

  EXPECT_TRUE(near3(child.position(), {12, 0, 0}));
  EXPECT_TRUE(near3(parent.transformPoint({0, 0, 1}), {12, 0, 0}));
  EXPECT_TRUE(near3(parent.inverseTransformPoint({12, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(near3(parent.transformDirection({0, 0, 1}), {1, 0, 0}));        // length kept, scale ignored
  EXPECT_TRUE(near3(parent.inverseTransformDirection({1, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(near3(child.lossyScale(), {2, 6, 2}));
  EXPECT_TRUE(near3(child.inverseTransformPoint(child.transformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformPose, RotationsAreKeptNormalised) {
  auto& t = make("t");
  t.setLocalRotation(glm::quat(2, 0, 0, 0));
  EXPECT_NEAR(glm::length(t.localRotation()), 1.0f, 1e-6f);
  t.setRotation(glm::quat(0, 0, 0, 0));   // a rotation never set reads as the identity
  EXPECT_TRUE(approximately(t.localRotation(), glm::quat(1, 0, 0, 0)));
}

}  // namespace
