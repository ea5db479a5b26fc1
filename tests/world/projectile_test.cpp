#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "world/MonsterFixtures.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rigidbody.h"
#include "world/monster/ETFXProjectileScript.h"
#include "world/monster/MonsterComponents.h"

namespace {

using monster_fixture::box;

class Projectile : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MonsterComponents::Register();
  }

  /// A bolt at the origin fired at `target`, counting its callbacks in `hits`.
  ETFXProjectileScript& fire(engine::SceneObject* target, glm::vec3 aim) {
    engine::SceneObject* shot = monster_fixture::bolt();
    EXPECT_NE(shot, nullptr);
    auto* p = shot->getComponent<ETFXProjectileScript>();
    p->Fire(target, aim, [this] { ++hits; });
    projectile = p;
    return *p;
  }

  engine::BoxCollider& projectileBox() { return *projectile->sceneObject().getComponent<engine::BoxCollider>(); }
  void touch(engine::SceneObject& other) {
    engine::Physics::injectContact(projectileBox(), *other.getComponent<engine::BoxCollider>(), glm::vec3(0.0f));
  }
  static bool alive(const char* name) { return engine::Engine::current().find(name) != nullptr; }

  int hits = 0;
  core::WeakRef<ETFXProjectileScript> projectile;
};

TEST_F(Projectile, FireAimsPushesOnceAndCarriesItsFlyingEffect) {
  engine::SceneObject& target = box("Target", {10.0f, 0.0f, 0.0f});
  ETFXProjectileScript& p = fire(&target, {10.0f, 0.0f, 0.0f});
  engine::SceneObject& shot = p.sceneObject();
  EXPECT_TRUE(engine::approximately(shot.transform().forward(), {1.0f, 0.0f, 0.0f}));
  engine::SceneObject* effect = p.projectileParticleCopy.get();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->name(), "BoltTrail");   // the template's name: the trail paths rely on it
  EXPECT_EQ(effect->transform().parent(), &shot.transform());
  ASSERT_NE(p.muzzleParticleCopy.get(), nullptr);
  EXPECT_EQ(p.muzzleParticleCopy->transform().parent(), nullptr);

  frames(3);   // 0.1 s: five physics steps, the push only in the first
  auto* body = shot.getComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->velocity().x, 20.0f, 1e-4f);   // 1000 × 0.02 s / mass 1
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);    // no gravity
  EXPECT_NEAR(shot.transform().position().x, 20.0f * 0.1f, 1e-3f);
}

TEST_F(Projectile, OnlyTheFirstTouchOfItsOwnTargetCounts) {
  engine::SceneObject& wall = box("Wall", {5.0f, 0.0f, 0.0f});
  engine::SceneObject& target = box("Target", {10.0f, 0.0f, 0.0f});
  fire(&target, {10.0f, 0.0f, 0.0f});
  touch(wall);
  frames(1);
  EXPECT_EQ(hits, 0);
  EXPECT_FALSE(projectile->hasCollided);
  EXPECT_FALSE(alive("BoltImpact"));

  // The second touch comes while the projectile is already on its way out.
  engine::BoxCollider& self = projectileBox();
  engine::BoxCollider& other = *target.getComponent<engine::BoxCollider>();
  engine::Physics::injectContact(self, other, glm::vec3(0.0f));
  engine::Physics::injectContact(self, other, glm::vec3(0.0f));
  EXPECT_EQ(hits, 1);
  frames(1);
  EXPECT_EQ(projectile.get(), nullptr);   // removed at the end of that frame
  EXPECT_EQ(eng().findObjectsOfType<ETFXProjectileScript>().size(), 0u);
  EXPECT_EQ(hits, 1);
}

TEST_F(Projectile, WhatTheImpactLeavesBehindGoesAfterItsOwnDelay) {
  engine::SceneObject& target = box("Target", {10.0f, 0.0f, 0.0f});
  fire(&target, {10.0f, 0.0f, 0.0f});
  frames(6);   // 0.2 s of flight: the muzzle flash is still there
  const glm::vec3 at = projectile->sceneObject().transform().position();
  touch(target);
  engine::SceneObject* impact = projectile->impactParticleCopy.get();
  ASSERT_NE(impact, nullptr);
  EXPECT_TRUE(engine::approximately(impact->transform().position(), at));
  EXPECT_TRUE(engine::approximately(impact->transform().up(), {0.0f, 0.0f, -1.0f}));   // impactNormal

  // Seconds after the touch that each leftover lives; 0: with the projectile,
  // at the end of this frame. "BoltTrail" is the first particle system
  // found below the projectile, so it is not shed although its name says Trail.
  struct Leftover {
    const char* name;
    double life;
  };
  const Leftover leftovers[] = {{"Bolt", 0}, {"BoltTrail", 0}, {"Glow", 0}, {"BoltMuzzle", 1.5 - 0.2},
                          {"SparkTrail", 2}, {"Trail", 3}, {"BoltImpact", 5}};
  for (const Leftover& p : leftovers)
    if (p.life > 0) {
      SCOPED_TRACE(p.name);
      EXPECT_EQ(eng().find(p.name)->transform().parent(), nullptr);   // detached where it was
    }
  double elapsed = 0;
  for (int frame = 0; frame < 6 * 30; ++frame) {
    frames(1);
    elapsed += 1.0 / 30.0;
    for (const Leftover& p : leftovers) {
      SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(elapsed));
      if (elapsed < p.life - 1e-6) {
        EXPECT_TRUE(alive(p.name));
      } else if (elapsed > p.life + 1.0 / 30.0 + 1e-6) {
        EXPECT_FALSE(alive(p.name));
      }
    }
  }
}

TEST_F(Projectile, AMissingTrailIsLoggedAndTheOthersAreStillShed) {
  engine::SceneObject& target = box("Target", {10.0f, 0.0f, 0.0f});
  ETFXProjectileScript& p = fire(&target, {10.0f, 0.0f, 0.0f});
  p.trailParticles = {"Missing", "Trail"};
  touch(target);
  EXPECT_TRUE(log.contains("[ETFXProjectileScript] no trail BoltTrail/Missing to shed"));
  EXPECT_EQ(eng().find("Trail")->transform().parent(), nullptr);
  EXPECT_EQ(hits, 1);
}

TEST_F(Projectile, WithItsTargetGoneItFliesOnAndNeverCallsBack) {
  engine::SceneObject& wall = box("Wall", {50.0f, 5.0f, 0.0f});
  engine::SceneObject* target = &box("Target", {10.0f, 0.0f, 0.0f});
  fire(target, {10.0f, 0.0f, 0.0f});
  engine::destroy(*target);
  frames(1);
  touch(wall);
  frames(60);
  ASSERT_NE(projectile.get(), nullptr);
  EXPECT_EQ(hits, 0);
  // 61 frames of flight, less what has not yet made a whole physics step.
  EXPECT_NEAR(projectile->sceneObject().transform().position().x, 20.0f * 61 / 30.0f, 0.4f);
}

TEST_F(Projectile, AFastShotMeetsAThinTargetBySweepingNotBySampling) {
  // 0.4 units per physics step and 0.67 per frame against a box 0.01 thick:
  // no sampled position ever lies inside it.
  engine::SceneObject& thin = box("Thin", {10.0f, 0.0f, 0.0f}, {0.01f, 2.0f, 2.0f});
  fire(&thin, {10.0f, 0.0f, 0.0f});
  ASSERT_TRUE(eng().runUntil([this] { return hits > 0; }, 60));
  EXPECT_NEAR(engine::Time::time(), 10.0 / 20.0, 0.05);
  EXPECT_TRUE(alive("BoltImpact"));
}

}  // namespace
