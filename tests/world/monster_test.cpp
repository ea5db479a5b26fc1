/*
 * Drives a goblin through hits, roaming, attacks, flight and its smoke cloud on the simulated
 * engine clock, then takes a built-in prefab through one attack. Calls on the monster change its
 * state at once, while tweens, the delayed shot and the animator move when frames() or runUntil()
 * steps the clock, so fields are read right after a call and animations at least a frame later.
 * Roaming depends on activeArea, from which the end of one leg draws the next. Enemy life goes to
 * the HUD model reached through TopCmd, and shots are separate objects looked up by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "world/MonsterFixtures.h"
#include "framework/utils/UtilsText.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopModel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Resources.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Time.h"
#include "world/monster/ETFXProjectileScript.h"
#include "world/monster/Monster.h"
#include "world/monster/MonsterComponents.h"
#include "world/spawn/SimpleArea.h"

namespace {

// The quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// Registers the components before the goblin is built, since its template needs Monster to be
// known. The monster is held by a weak reference because a test may destroy it, and m() must not
// be used after that.
class MonsterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MonsterComponents::Register();
    engine::SceneObject* o = monster_fixture::goblin();
    ASSERT_NE(o, nullptr);
    monster = o->getComponent<Monster>();
    ASSERT_NE(monster.get(), nullptr);
    // The clip lasts one second, 44100 samples at 44100 Hz, so it is still sounding a few frames
    // after a hit.
    monster->audioGetHit = engine::AudioClip::create("hit", 44100, 1, 44100);
  }

  Monster& m() { return *monster.get(); }
  engine::Animator& animator() { return *m().sceneObject().getComponent<engine::Animator>(); }
  std::string playing() { return animator().currentState(0)->name; }   // after the animator's update
  TopModel& hud() { return *TopCmd::inst().model(); }
  // The area has no size, so a point drawn from it is the given one. Legs that end there are
  // followed by legs that stay there.
  static std::shared_ptr<SimpleArea> pointArea(glm::vec3 at) {
    return std::make_shared<SimpleArea>(at, glm::vec3(0.0f), kNoTurn, 0, 5);
  }
  static bool shotExists() { return engine::Engine::current().find("GoblinShot") != nullptr; }

  core::WeakRef<Monster> monster;
};

TEST_F(MonsterTest, TakesItsBoxLayerAndSoundWhenCreated) {
  EXPECT_EQ(m().sceneObject().layer(), engine::Layers::nameToLayer("Animal"));
  EXPECT_NE(m().audioSource.get(), nullptr);
  EXPECT_EQ(m().boundsSize, glm::vec3(2.0f, 2.0f, 1.0f));
  EXPECT_EQ(m().localScorePosition, glm::vec3(-1.0f, 2.0f, 0.0f));
  EXPECT_EQ(m().state, Monster::State::Sleep);
  EXPECT_EQ(m().hp, 0.0f);
  m().transform().setPosition({10.0f, 0.0f, 0.0f});
  m().transform().setEulerAngles({0.0f, 90.0f, 0.0f});   // its local -x is world +z
  // The score's local place is (-1, 2, 0). Turned by 90 degrees, the -1 along x becomes +1 along
  // z, so from x = 10 it lands at (10, 2, 1). The head and centre lie on the vertical axis, at the
  // full and half box height, and the turn does not move them.
  EXPECT_TRUE(engine::approximately(m().scorePosition(), {10.0f, 2.0f, 1.0f}));
  EXPECT_TRUE(engine::approximately(m().headPosition(), {10.0f, 2.0f, 0.0f}));
  EXPECT_TRUE(engine::approximately(m().centerPosition(), {10.0f, 1.0f, 0.0f}));
}

TEST_F(MonsterTest, TwoHalfHitsShowTheHudBarThenKill) {
  engine::Transform* found = m().transform().find("Shield");
  ASSERT_NE(found, nullptr);
  engine::SceneObject* shield = &found->sceneObject();
  // Life is full at 1 after this, so a hit of 0.5 leaves 0.5. A new monster has 0.
  m().ResetHP();
  m().GetHit(0.5f);
  EXPECT_EQ(m().hp, 0.5f);
  EXPECT_FALSE(m().isDeath());
  EXPECT_EQ(hud().EnemyLife, 0.5f);
  EXPECT_TRUE(hud().IsEnemyBloodVisible);
  EXPECT_TRUE(shield->activeSelf());
  EXPECT_EQ(m().audioSource->clip(), m().audioGetHit);
  EXPECT_TRUE(m().audioSource->isPlaying());
  // Three frames let the animator reach the hit animation and take the sound about 0.1 s in, which
  // the second hit is measured against.
  frames(3);
  EXPECT_EQ(playing(), "GetHit");
  const double into = m().audioSource->time();
  EXPECT_GT(into, 0.0);

  m().GetHit(0.5f);
  EXPECT_EQ(m().hp, 0.0f);
  EXPECT_TRUE(m().isDeath());
  EXPECT_FALSE(hud().IsEnemyBloodVisible);
  EXPECT_FALSE(shield->activeSelf());
  EXPECT_LT(m().audioSource->time(), into);   // the hit sound started again
  EXPECT_TRUE(m().audioSource->isPlaying());
  frames(1);
  EXPECT_EQ(playing(), "Die");
}

TEST_F(MonsterTest, AHitBeforeResetHPKills) {
  // Life is still 0 here, so even a hit of 0.1 is fatal.
  m().GetHit(0.1f);
  EXPECT_TRUE(m().isDeath());
  EXPECT_FALSE(hud().IsEnemyBloodVisible);
  frames(1);
  EXPECT_EQ(playing(), "Die");
}

TEST_F(MonsterTest, ALegTakesASecondAUnitUpToItsLimit) {
  struct Case {
    float distance;
    double seconds;
  };
  // At one second a unit, 3 units take 3 s. 25 units would take 25 s, but maxRoamTime caps the leg
  // at 10 s.
  for (const Case c : {Case{3.0f, 3.0}, Case{25.0f, 10.0}}) {
    SCOPED_TRACE(c.distance);
    m().transform().setPosition(glm::vec3(0.0f));
    const glm::vec3 end{0.0f, 0.0f, c.distance};
    // The area must be set before the leg ends, because that end picks the next destination from
    // it. With the same point, the monster is still at the end when its position is checked.
    m().activeArea = pointArea(end);   // the next legs stay there
    const double start = engine::Time::time();
    m().Move(end, m().maxRoamTime);
    EXPECT_EQ(m().state, Monster::State::Move);
    // The tween is held here because roamTweener already points to the next leg once this one is
    // complete.
    tween::TweenPtr leg = m().roamTweener;
    // 400 frames are a little over 13 s, enough for the 10 s leg.
    ASSERT_TRUE(eng().runUntil([&] { return leg->isComplete(); }, 400));
    EXPECT_NEAR(engine::Time::time() - start, c.seconds, 1.0 / 30.0 + 1e-6);
    EXPECT_TRUE(engine::approximately(m().transform().position(), end));
  }
}

TEST_F(MonsterTest, AZeroSizedAreaGivesOneLegPerFrame) {
  // The next destination is where the monster already stands, so a leg has no length and is over
  // after one frame, when the next takes its place.
  m().Spawn(pointArea({1.0f, 0.0f, 1.0f}), kNoTurn);
  EXPECT_TRUE(engine::approximately(m().transform().position(), {1.0f, 0.0f, 1.0f}));
  std::vector<tween::TweenPtr> legs;   // held, so that no two legs share an address
  for (int i = 0; i < 5; ++i) {
    legs.push_back(m().roamTweener);
    frames(1);
    EXPECT_TRUE(legs.back()->isComplete());
    EXPECT_NE(m().roamTweener, legs.back());
  }
  EXPECT_EQ(std::set<tween::TweenPtr>(legs.begin(), legs.end()).size(), 5u);
  EXPECT_TRUE(m().roamTweener->isActive());
  EXPECT_EQ(m().state, Monster::State::Move);
}

TEST_F(MonsterTest, WalkForwardIsTheTurnFromItsFacingToTheLeg) {
  struct Case {
    const char* name;
    bool lookBehind;   // a look-at target high up and far behind it (-z)
    glm::vec3 target;
    float walkForward;
  };
  // The angle runs clockwise from 0 to 360, so a leg to the left is 270 and not -90. In the last
  // case the monster faces 180 and the leg points to 90, which gives -90 and wraps to 270.
  const Case cases[] = {{"ahead", false, {0.0f, 0.0f, 5.0f}, 0.0f},
                        {"right", false, {5.0f, 0.0f, 0.0f}, 90.0f},
                        {"left", false, {-5.0f, 0.0f, 0.0f}, 270.0f},
                        {"right while facing back", true, {5.0f, 0.0f, 0.0f}, 270.0f}};
  engine::SceneObject& watcher = engine::createObject("Watcher");
  // At such a distance the few units walked hardly change the direction, which stays along -z. The
  // height of 10 would tilt the monster if its look were not kept level.
  watcher.transform().setPosition({0.0f, 10.0f, -1e5f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m().transform().setPosition(glm::vec3(0.0f));
    // Facing and look-at target are set again for each case, or the last case's turn would carry
    // over into the measured angle.
    m().transform().setRotation(kNoTurn);
    m().SetLookAtTarget(c.lookBehind ? &watcher : nullptr);
    m().Move(c.target * 100.0f, 10.0f);   // far enough to stay on course for a frame
    frames(1);
    EXPECT_NEAR(animator().getFloat("WalkForward"), c.walkForward, 0.5f);
    EXPECT_NEAR(m().transform().forward().y, 0.0f, 1e-5f);   // upright, whatever it looks at
    if (c.lookBehind) {
      EXPECT_NEAR(m().transform().forward().z, -1.0f, 1e-4f);
    }
  }
}

TEST_F(MonsterTest, LockKillsOnlyALegThatIsMoving) {
  engine::SceneObject& target = monster_fixture::box("Car", {0.0f, 0.0f, 30.0f});
  // An area of 20 x 20 gives the leg some length, so it is still running when Lock is called.
  m().Spawn(std::make_shared<SimpleArea>(glm::vec3(0.0f), glm::vec3(20.0f, 0.0f, 20.0f), kNoTurn, 0, 5), kNoTurn);
  tween::TweenPtr leg = m().roamTweener;
  m().Attack(&target, target.transform().position(), nullptr);
  m().Lock();
  EXPECT_EQ(m().state, Monster::State::Lock);
  // Lock goes by the state, which is Attack here, so the roaming tween lives on under the lock.
  EXPECT_TRUE(leg->isActive());   // attacking, not moving: nothing was killed

  m().StopAttack();
  m().Unlock();
  EXPECT_EQ(m().state, Monster::State::Move);
  // Unlock has sent the monster roaming again, so the tween is read anew.
  leg = m().roamTweener;
  m().Lock();
  EXPECT_FALSE(leg->isActive());
  EXPECT_EQ(m().roamTweener, nullptr);
  frames(1);
  EXPECT_EQ(playing(), "Idle");
}

TEST_F(MonsterTest, StopRoamEndsTheLegWhereItIsAndKeepsTheState) {
  m().Spawn(std::make_shared<SimpleArea>(glm::vec3(0.0f), glm::vec3(20.0f, 0.0f, 20.0f), kNoTurn, 0, 5), kNoTurn);
  frames(5);
  m().StopRoam();
  const glm::vec3 at = m().transform().position();
  frames(30);
  // StopRoam ends the tween alone. Code that reads the state still sees Move although the monster
  // stands still.
  EXPECT_EQ(m().state, Monster::State::Move);
  EXPECT_EQ(m().roamTweener, nullptr);
  EXPECT_TRUE(engine::approximately(m().transform().position(), at));
}

TEST_F(MonsterTest, WithoutAnAreaRoamUnlockAndALegsEndLogAndDoNothing) {
  m().Roam();
  EXPECT_TRUE(log.contains("[Monster] Roam without an activeArea: nothing happens"));
  EXPECT_EQ(m().state, Monster::State::Sleep);
  m().Lock();
  m().Unlock();
  EXPECT_TRUE(log.contains("[Monster] Unlock without an activeArea: nothing happens"));
  // Without an area Unlock returns before changing the state, so the monster stays locked.
  EXPECT_EQ(m().state, Monster::State::Lock);
  // A leg of 0.1 units takes 0.1 s, so its end falls well inside the ten frames that follow.
  m().Move({0.0f, 0.0f, 0.1f}, 10.0f);
  frames(10);
  EXPECT_TRUE(log.contains("[Monster] The end of a leg without an activeArea: nothing happens"));
  EXPECT_EQ(m().roamTweener, nullptr);
}

TEST_F(MonsterTest, TheShotLeavesAfterHalfASecondEvenWhenTheAttackStops) {
  engine::SceneObject& car = monster_fixture::box("Car", {0.0f, 1.0f, 10.0f});
  int hits = 0;
  m().Attack(&car, car.transform().position(), [&hits] { ++hits; });
  EXPECT_EQ(m().state, Monster::State::Attack);
  // The monster's own box is switched off for the attack, and StopAttack switches it on again.
  EXPECT_FALSE(m().sceneObject().getComponent<engine::BoxCollider>()->enabled());
  m().StopAttack();
  // The state and the collider change at once, but neither the attack animation nor the waiting
  // shot is cancelled.
  EXPECT_EQ(m().state, Monster::State::Idle);
  EXPECT_TRUE(m().sceneObject().getComponent<engine::BoxCollider>()->enabled());
  frames(1);
  EXPECT_EQ(playing(), "Attack");
  ASSERT_TRUE(eng().runUntil([] { return shotExists(); }, 60));
  // No frame ran before Attack, so the time since startup equals the time the shot waited.
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 0.5, 1.0 / 30.0 + 1e-6);
  auto* shot = eng().find("GoblinShot");
  EXPECT_TRUE(engine::approximately(shot->transform().position(), {0.0f, 1.0f, 1.0f}));   // the muzzle
  // The flight takes 9 / 20 = 0.45 s, about 14 frames, well within the limit of 60.
  ASSERT_TRUE(eng().runUntil([&hits] { return hits > 0; }, 60));   // 9 units at 20 units/s
  EXPECT_EQ(hits, 1);
}

TEST_F(MonsterTest, AMonsterRemovedWhileItsShotWaitsFiresNothing) {
  engine::SceneObject& car = monster_fixture::box("Car", {0.0f, 1.0f, 10.0f});
  m().Attack(&car, car.transform().position(), nullptr);
  // Three frames are 0.1 s, so the monster goes while the shot still has 0.4 s to wait. The 30
  // frames after that take the clock past the moment it was due.
  frames(3);
  engine::destroy(m().sceneObject());
  frames(30);
  EXPECT_FALSE(shotExists());
}

TEST_F(MonsterTest, TheShotWaitsInRealTimeSoAPausedGameStillSeesItLeaveAndHang) {
  engine::SceneObject& car = monster_fixture::box("Car", {0.0f, 1.0f, 10.0f});
  // The wait counts real time and so runs out with the scale at 0, while the shot's flight uses
  // scaled time and stands still until the scale is 1 again.
  engine::Time::setTimeScale(0);
  m().Attack(&car, car.transform().position(), nullptr);
  ASSERT_TRUE(eng().runUntil([] { return shotExists(); }, 30));
  engine::SceneObject* shot = eng().find("GoblinShot");
  const glm::vec3 at = shot->transform().position();
  frames(30);
  EXPECT_TRUE(engine::approximately(shot->transform().position(), at));
  engine::Time::setTimeScale(1);
  frames(3);
  EXPECT_GT(shot->transform().position().z, at.z);
}

TEST_F(MonsterTest, RunAwayTurnsAWholeNumberOfDegreesEitherWayAndRuns20Units) {
  std::set<int> signs;
  // One run shows one direction, so 16 seeds are tried until the end to see both signs. Seeding
  // comes before RunAway, which draws its turn from the same generator.
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    Utils::seedRandom(seed);
    m().transform().setPosition(glm::vec3(0.0f));
    m().transform().setRotation(kNoTurn);
    m().RunAway();
    const glm::vec3 forward = m().transform().forward();
    // The arguments are x, then z, so the angle is 0 along +z and grows towards +x. That gives the
    // turn a sign, which an angle between two vectors would lose.
    const float turn = glm::degrees(std::atan2(forward.x, forward.z));   // signed yaw from +z
    EXPECT_GE(std::abs(turn), 90.0f - 1e-3f);
    EXPECT_LE(std::abs(turn), 179.0f + 1e-3f);
    EXPECT_NEAR(turn, std::round(turn), 1e-3f);
    signs.insert(turn > 0 ? 1 : -1);
    EXPECT_EQ(animator().getFloat("WalkForward"), 0.0f);
    // The run is not a roaming leg, so roamTweener stays empty and cannot be used to follow or end
    // it.
    EXPECT_EQ(m().roamTweener, nullptr);
    frames(90);   // 3 s
    // After 3 s the run is over and the monster stands 20 units along its new facing, so it went
    // straight ahead.
    EXPECT_TRUE(engine::approximately(m().transform().position(), 20.0f * forward));
  }
  EXPECT_EQ(signs.size(), 2u);
  EXPECT_EQ(playing(), "Walk");
}

TEST_F(MonsterTest, TheSmokeCloudSitsOnTheHeadAtTheBoxSizeAndLockHidesIt) {
  engine::SceneObject& cloud = engine::createObject("Smoke");
  m().SetFart(&cloud);
  EXPECT_EQ(cloud.transform().parent(), &m().transform());
  // The cloud becomes a child of the monster, at the top of the box and with the box size as its
  // scale, so it follows the monster. It stays hidden until Fart is called.
  EXPECT_EQ(cloud.transform().localPosition(), glm::vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(cloud.transform().localScale(), glm::vec3(2.0f, 2.0f, 1.0f));
  EXPECT_FALSE(m().isFart());
  m().Fart();
  EXPECT_TRUE(m().isFart());
  m().Lock();
  EXPECT_FALSE(m().isFart());
}

}  // namespace

namespace {

using BuiltInMonster = EngineTest;

TEST_F(BuiltInMonster, TheWordMonsterShootsItsOwnBulletAndShedsItsTrailAtTheHit) {
  // This fixture is the plain engine one, so the components have to be registered here before the
  // template is built.
  MonsterComponents::Register();
  const std::optional<std::string> text = engine::Resources::loadText("Prefabs/WordMonster");
  ASSERT_TRUE(text) << "assets/Prefabs/WordMonster.json";
  engine::SceneObject* o = TemplateInstance::Instantiate(nlohmann::json::parse(*text));
  ASSERT_NE(o, nullptr);
  auto* monster = o->getComponent<Monster>();
  ASSERT_NE(monster, nullptr);
  // The lookup has to find the shield although it is inactive, since the prefab starts with it
  // hidden.
  engine::SceneObject& shield = o->transform().find("Shield")->sceneObject();
  EXPECT_FALSE(shield.activeSelf());
  monster->SetShieldActive(true);
  EXPECT_TRUE(shield.activeSelf());

  engine::SceneObject& car = monster_fixture::box("Car", {0.0f, 1.2f, 8.0f});
  bool hit = false;
  monster->Attack(&car, car.transform().position(), [&hit] { hit = true; });
  // The limit of 60 frames, 2 s, has to cover both the shot's wait and its flight.
  ASSERT_TRUE(engine::Engine::current().runUntil([&hit] { return hit; }, 60));
  engine::SceneObject* trail = engine::Engine::current().find("Trail");
  ASSERT_NE(trail, nullptr);
  // At the hit the trail is detached from the bullet and stays in the scene without a parent,
  // beside the impact effect.
  EXPECT_EQ(trail->transform().parent(), nullptr);
  EXPECT_NE(engine::Engine::current().find("MonsterBulletImpact"), nullptr);
  // The whole attack must run without a single log line, so a new message on this path fails the
  // test.
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
