// Bird flocks: the controller fetches its kind's package from the local
// cache (scrambled, as the store keeps flock packages), builds silent birds
// named FlockChild0, FlockChild1, ... and plays the sound once itself; the
// birds spread over update groups shared by every flock, step on their
// group's frames with the multiplied time step, and count themselves off
// when destroyed. The random source is seeded, so every run flies alike.

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/loader/ResourcesLoadManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/MD5Util.h"
#include "support/EngineTest.h"
#include "support/PackageBuilder.h"
#include "support/TempFolder.h"
#include "content/TemplateInstance.h"
#include "world/flock/FlockComponents.h"
#include "world/flock/FlockRandom.h"
#include "world/flock/SimpleFlockChild.h"
#include "world/flock/SimpleFlockController.h"

namespace {

// Runs flocks through the real loader: a test writes a package into a temporary cache, adds a
// controller, calls load() and then inspects _roamers and the objects below the controller.
// Settings go on the controller between flock() and load(), because the birds are built during the
// frames that load() runs. The expected speeds and distances are worked out from this frame
// length. Destroyed objects are given a frame to go before the next check or case.
constexpr float kFrame = 1.0f / 30.0f;

// A short 8 kHz mono 16-bit WAV of silence.
std::string wav() {
  // At 8 kHz this is a tenth of a second, and at two bytes a sample it makes 1600 bytes of data.
  const std::uint32_t samples = 800;
  std::string out;
  // Writes the low byte first, as WAV requires: 8000 is 0x1f40 and goes out as 40 1f 00 00.
  auto le = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  out += "RIFF";
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
  // the data header and then the samples, 1636 in all.
  le(36 + samples * 2, 4);
  out += "WAVEfmt ";
  // In order: chunk length, PCM format, one channel, sample rate, bytes per second (8000 * 2),
  // bytes per sample frame and bits per sample. The comma operator keeps the calls in sequence.
  le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
  out += "data";
  le(samples * 2, 4);
  out.append(samples * 2, '\0');
  return out;
}

// The crow: a body model under an animator of two clips, with a looping cry.
std::string crowPackage(bool animator = true) {
  // The clip and controller names here have to match the entry names added to the package below.
  const std::string tree = std::string(R"({"name": "crow", "audio": {"clip": "caw", "loop": true, "playOnAwake": true},)") +
                           (animator ? R"("animator": {"controller": "crow_controller"},)" : "") +
                           R"("children": [{"name": "Body"}]})";
  PackageBuilder builder;
  builder.add("crow", "template", "crow.template.json", tree)
      .add("caw", "audio", "caw.wav", wav())
      .add("crow_controller", "controller", "crow_controller.controller.json",
           R"({"layers": [{"name": "Base", "states": [{"name": "fly", "length": 1.0}, {"name": "glide", "length": 2.0}]}]})");
  return builder.build();
}

class FlockTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Points the cache at this test's own folder, so storeCrow() decides what the loader finds
    // there.
    engine::AppEnvironment::setPersistentDataPath(data.path());
    // The .invalid domain is reserved and never resolves, so a cache miss cannot be served by a
    // real host.
    Vesk::Loader::ResourcesLoadManager::SetAssetRootUrl("http://store.invalid/");
    FlockRandom::Seed(47);
  }

  /// Puts `bytes` in the cache where the scrambled "flock/crow.ab" is read from.
  void storeCrow(const std::string& bytes) {
    const std::string path = "flock/crow.ab";
    const auto junk = engine::ContentPackage::bundleJunk(path);
    // The cached file is named by the MD5 of the package path, and its content starts with junk
    // bytes derived from the same path. Both must use the same path string, or the loader would
    // not find or unwrap the package.
    data.write("encrypt/" + MD5Util::MD5Encrypt(path), std::string(junk.begin(), junk.end()) + bytes);
  }

  // Only adds the component. The caller can still change its settings, as no frame has run yet.
  SimpleFlockController& flock(glm::vec3 position = {0, 20, 0}) {
    auto& object = eng().createObject("Flock");
    object.transform().setPosition(position);
    return object.addComponent<SimpleFlockController>();
  }

  /// Runs frames until the loader has nothing left, then one more so the birds start.
  void load() {
    auto& loader = Vesk::Loader::ResourcesLoadManager::Instance();
    // Gives the controller a frame to put in its request. Without it the loader could look idle at
    // once and the wait would end before anything was loaded.
    frames(1);
    // A failed ASSERT here leaves only load(), so the calling test carries on with its own checks.
    ASSERT_TRUE(eng().runUntil([&] { return !loader.busy() && loader.queued() == 0; }, 300));
    frames(1);
  }

  static std::vector<SimpleFlockChild*> birds(const SimpleFlockController& controller) {
    std::vector<SimpleFlockChild*> out;
    // Skips references whose bird has been destroyed, so the result can be shorter than _roamers.
    for (const auto& ref : controller._roamers)
      if (SimpleFlockChild* b = ref.get()) out.push_back(b);
    return out;
  }

  TempFolder data;
};

TEST_F(FlockTest, APackageWithoutABirdIsAFailedLoadAndTheControllerStaysIdle) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  PackageBuilder noTemplate;
  // This package is well formed but holds only a sound, so it fails for want of a template and not
  // for damage.
  noTemplate.add("caw", "audio", "caw.wav", wav());
  const Case cases[] = {{"damaged package", "not a zip at all"}, {"no object template", noTemplate.build()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the first case's message, so the check below sees only what this load logged.
    log.clear();
    storeCrow(c.bytes);
    auto& controller = flock();
    controller._updateDivisor = 3;
    load();
    frames(3);
    EXPECT_TRUE(log.contains("Load Crow Failed"));
    EXPECT_TRUE(controller._roamers.empty());
    EXPECT_EQ(controller.transform().childCount(), 0u);
    EXPECT_EQ(controller._updateCounter, 0) << "idle without birds";
    // A controller with birds would set this to the frame time multiplied by the divisor, 3 / 30 =
    // 0.1, so zero shows that it never took a step.
    EXPECT_EQ(controller._newDelta, 0.0f);
    eng().destroy(controller.sceneObject());
    frames(1);
  }
}

TEST_F(FlockTest, NoBirdsAskedForMeansNoBirdsAndAnIdleController) {
  storeCrow(crowPackage());
  auto& controller = flock();
  controller._childAmount = 0;
  controller._updateDivisor = 2;
  load();
  frames(5);
  // Sets this apart from a failed load: the package arrives intact, and the empty flock comes from
  // the amount alone.
  EXPECT_FALSE(log.containsPart("Failed"));
  EXPECT_EQ(controller.transform().childCount(), 0u);
  EXPECT_EQ(controller._activeChildren, 0.0f);
  EXPECT_EQ(controller._updateCounter, 0);
  EXPECT_EQ(controller._newDelta, 0.0f);
}

TEST_F(FlockTest, BirdsAreNamedByIndexSilentAndTheFlockPlaysOneLoopingSound) {
  storeCrow(crowPackage());
  auto& loud = flock();
  loud._childAmount = 3;
  loud._sound = true;
  auto& quiet = flock({50, 20, 0});
  quiet._childAmount = 2;
  load();

  ASSERT_EQ(loud._roamers.size(), 3u);
  // Each bird is a wrapper object that carries the SimpleFlockChild, with the template copy as its
  // one child. The order of the children matches the order in _roamers.
  for (int i = 0; i < 3; ++i) {
    engine::Transform& bird = loud.transform().child(static_cast<std::size_t>(i));
    EXPECT_EQ(bird.sceneObject().name(), "FlockChild" + std::to_string(i));
    EXPECT_EQ(bird.sceneObject().getComponent<SimpleFlockChild>(), loud._roamers[i].get());
    ASSERT_EQ(bird.childCount(), 1u);
    EXPECT_EQ(bird.child(0).sceneObject().name(), "crow") << "the bird's copy of the template";
    // The template does carry a sound, so finding none shows that it was taken off the bird's
    // copy.
    EXPECT_EQ(bird.sceneObject().getComponentInChildren<engine::AudioSource>(), nullptr) << "birds are silent";
  }
  auto* sound = loud.sceneObject().getComponent<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->clip(), nullptr);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->loop());
  EXPECT_FLOAT_EQ(sound->volume(), 1.0f) << "100 plays at full volume";
  EXPECT_EQ(loud.sceneObject().getComponentsInChildren<engine::AudioSource>().size(), 1u) << "one per flock";
  EXPECT_EQ(quiet.sceneObject().getComponentInChildren<engine::AudioSource>(), nullptr) << "_sound off";
  for (engine::SceneObject* root : eng().rootObjects())
    EXPECT_NE(root->name(), "crow") << "the copy built to find the sound is gone";
}

TEST_F(FlockTest, UpdateGroupsAreSharedByFlocksAndStepOnTheirFramesWithTheMultipliedTimeStep) {
  struct Case {
    int divisor;
    std::vector<int> seeds;   // flock A's three birds, then flock B's two
  };
  // Seeds run from 1 to one below the divisor and then start again. With 3, flock A takes 1, 2, 1
  // and flock B goes on with 2, 1. With 2 only group 1 is left, and with 1 there are no groups,
  // which -1 marks.
  const Case cases[] = {{1, {-1, -1, -1, -1, -1}}, {2, {1, 1, 1, 1, 1}}, {3, {1, 2, 1, 2, 1}}};
  storeCrow(crowPackage());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divisor);
    // The next seed is shared by all flocks and outlives them, so each case resets it to get the
    // listed seeds.
    SimpleFlockChild::UpdateNextSeed() = 0;
    auto& a = flock();
    a._childAmount = 3;
    a._updateDivisor = c.divisor;
    auto& b = flock({0, 40, 0});
    b._childAmount = 2;
    b._updateDivisor = c.divisor;
    load();
    // Flock A's birds come first, then B's, as in the seed lists of the cases.
    std::vector<SimpleFlockChild*> all = birds(a);
    for (SimpleFlockChild* bird : birds(b)) all.push_back(bird);
    ASSERT_EQ(all.size(), 5u);
    std::vector<int> seeds;
    for (SimpleFlockChild* bird : all) seeds.push_back(bird->_updateSeed);
    EXPECT_EQ(seeds, c.seeds);

    // A bird that moves on fewer frames covers more time in each step: with a divisor of 3 it is 3
    // / 30 = 0.1 s.
    const float step = kFrame * static_cast<float>(std::max(c.divisor, 1));
    for (int frame = 0; frame < 12; ++frame) {
      std::vector<glm::vec3> before;
      std::vector<float> speeds;
      for (SimpleFlockChild* bird : all) {
        // Set anew each frame, so no bird arrives and the target speed read after the frame is
        // still the one it used.
        bird->_wayPoint = bird->transform().position() + glm::vec3(500, 0, 0);   // never reached
        before.push_back(bird->transform().position());
        speeds.push_back(bird->_speed);
      }
      frames(1);
      EXPECT_NEAR(a._newDelta, step, 1e-6f);
      const int counter = a._updateCounter;
      if (c.divisor >= 2) {
        EXPECT_EQ(b._updateCounter, counter) << "flocks started together count together";
      }
      for (std::size_t i = 0; i < all.size(); ++i) {
        SimpleFlockChild& bird = *all[i];
        // Without groups each bird steps on each frame. Otherwise it steps only when the counter
        // equals its seed.
        const bool steps = c.divisor < 2 || bird._updateSeed == counter;
        const float moved = glm::distance(bird.transform().position(), before[i]);
        if (!steps) {
          EXPECT_EQ(moved, 0.0f) << "bird " << i << " off its group, counter " << counter;
          continue;
        }
        // The speed closes a share of the gap to its target, limited to the whole gap. With a
        // divisor of 3 the share is 0.1 * 2.5 = 0.25, so a bird at 4 aiming for 8 reaches 5.
        const float speed = speeds[i] + (bird._targetSpeed - speeds[i]) * std::min(step * 2.5f, 1.0f);
        EXPECT_NEAR(bird._speed, speed, 1e-4f) << "bird " << i;
        // The distance uses the speed after easing, so the speed is updated before the bird moves.
        EXPECT_NEAR(moved, speed * step, 1e-3f) << "bird " << i;
      }
    }
    eng().destroy(a.sceneObject());
    eng().destroy(b.sceneObject());
    frames(1);
  }
}

TEST_F(FlockTest, ATargetSpeedOfMinusOneKeepsTheHeadingAndOnlyChangesSpeed) {
  storeCrow(crowPackage());
  auto& controller = flock();
  controller._childAmount = 1;
  load();
  SimpleFlockChild& bird = *birds(controller).at(0);
  // The value works both as a sign not to turn and as a plain target: the speed still eases
  // towards -1. From 5 one frame gives 5 - 6 / 12 = 4.5.
  bird._targetSpeed = -1;
  // Lies up and to one side, so a bird that did turn towards it would change its heading.
  bird._wayPoint = bird.transform().position() + glm::vec3(0, 300, 300);
  const glm::quat heading = bird.transform().rotation();
  for (int i = 0; i < 10; ++i) {
    const float speed = bird._speed;
    frames(1);
    EXPECT_LT(engine::angleBetween(bird.transform().rotation(), heading), 1e-3f);
    EXPECT_NEAR(bird._speed, speed + (-1 - speed) * kFrame * 2.5f, 1e-4f);
  }
}

TEST_F(FlockTest, ADepthOfMinusOneMakesTheBoxAsDeepAsItIsWide) {
  storeCrow(crowPackage());
  auto& controller = flock({5, 20, -5});
  controller._childAmount = 60;
  controller._spawnSphere = 30;
  controller._spawnSphereHeight = 1;
  controller._spawnSphereDepth = -1;
  load();
  // The -1 is replaced in the setting itself during start, so later readers see the real depth.
  EXPECT_EQ(controller._spawnSphereDepth, 30.0f);
  EXPECT_EQ(controller._positionSphereDepth, controller._positionSphere);
  float deepest = 0;
  for (SimpleFlockChild* bird : birds(controller)) {
    // Waypoints are measured from _posBuffer, and each limit is a half extent: 30 to either side,
    // 1 up or down and 30 in depth.
    const glm::vec3 offset = bird->_wayPoint - controller._posBuffer;
    EXPECT_LE(std::abs(offset.x), 30.0f);
    EXPECT_LE(std::abs(offset.y), 1.0f);
    EXPECT_LE(std::abs(offset.z), 30.0f);
    deepest = std::max(deepest, std::abs(offset.z));
  }
  // With sixty birds spread over the full depth, it is next to certain that one lies beyond 15,
  // while a shallower box could not pass.
  EXPECT_GT(deepest, 15.0f) << "not the half depth of -1 or a shallow default";
}

TEST_F(FlockTest, BirdsSwitchBetweenTheClipsOfTheirAnimatorOrPickNoneWithoutOne) {
  struct Case {
    bool animator;
    std::size_t clips;
  };
  for (const Case& c : {Case{true, 2}, Case{false, 0}}) {
    SCOPED_TRACE(c.animator);
    storeCrow(crowPackage(c.animator));
    auto& controller = flock();
    controller._childAmount = 8;
    // Makes a clip change certain, so birds that have just started have already drawn a clip and a
    // speed.
    controller._animationFrequency = 1;   // a clip at every waypoint
    controller._minAnimationSpeed = 0.8f;
    controller._maxAnimationSpeed = 1.2f;
    load();
    std::set<std::string> playing;
    for (SimpleFlockChild* bird : birds(controller)) {
      EXPECT_EQ(bird->_animations.size(), c.clips);
      EXPECT_EQ(bird->_animator != nullptr, c.animator);
      // Without an animator there is no clip or speed to check, and the empty clip list above is
      // the whole result.
      if (!bird->_animator) continue;
      EXPECT_EQ(bird->_animations, (std::vector<std::string>{"fly", "glide"}));
      // Collects the clip on the first layer, so the set shows after the loop whether the birds
      // differ.
      playing.insert(bird->_animator->currentState(0)->clip);
      EXPECT_GE(bird->_animator->speed(), 0.8f);
      EXPECT_LE(bird->_animator->speed(), 1.2f);
    }
    if (c.animator) {
      EXPECT_EQ(playing, (std::set<std::string>{"fly", "glide"})) << "both clips drawn";
    }
    eng().destroy(controller.sceneObject());
    // The controller and its birds go first, and only then is the package they came from unloaded.
    frames(1);
    // Each run caches its own package: the loader hands the live one out again otherwise.
    for (const auto& entry : Vesk::Loader::ResourcesLoadManager::Instance().bundles())
      if (entry.second) entry.second->unload(true);
  }
}

TEST_F(FlockTest, RemovedAndDestroyedBirdsAreCountedOff) {
  storeCrow(crowPackage());
  auto& controller = flock();
  controller._childAmount = 5;
  load();
  EXPECT_EQ(controller._activeChildren, 5.0f);

  // Takes birds from the end of the list: of FlockChild0 to FlockChild4 the last two go, and the
  // lower names stay.
  controller.RemoveChild(2);
  frames(1);
  EXPECT_EQ(controller._roamers.size(), 3u);
  EXPECT_EQ(controller._activeChildren, 3.0f);
  EXPECT_EQ(eng().find("FlockChild3"), nullptr);
  EXPECT_EQ(eng().find("FlockChild4"), nullptr);
  EXPECT_NE(eng().find("FlockChild2"), nullptr);

  // An amount above the flock's size empties it, and the count stops at zero instead of turning
  // negative.
  controller.RemoveChild(10);   // more than there are
  frames(1);
  EXPECT_TRUE(controller._roamers.empty());
  EXPECT_EQ(controller._activeChildren, 0.0f);

  auto& other = flock({0, 60, 0});
  other._childAmount = 4;
  // Update groups are on, so the controller has a counter whose standstill can be checked at the
  // end.
  other._updateDivisor = 2;
  load();
  EXPECT_EQ(other._activeChildren, 4.0f);
  // Also sets _childAmount to zero, where RemoveChild is checked only for the list and the count.
  other.destroyBirds();
  frames(1);
  EXPECT_EQ(other._childAmount, 0);
  EXPECT_TRUE(other._roamers.empty());
  EXPECT_EQ(other._activeChildren, 0.0f);
  EXPECT_EQ(other.transform().childCount(), 0u);
  const int counter = other._updateCounter;
  frames(3);
  EXPECT_EQ(other._updateCounter, counter) << "idle once no bird flies";
}

TEST_F(FlockTest, ScenesPlaceAControllerByNameWithItsSettingsAndBadSettingsAreRefused) {
  // Has to come before Instantiate, which finds the component by the type name in the node.
  FlockComponents::Register();
  storeCrow(crowPackage());
  // Takes the settings by value, so adding the type does not change the caller's object.
  auto node = [](nlohmann::json settings) {
    settings["type"] = "SimpleFlockController";
    // json::array makes the one-element list explicit, as plain braces around a single value can
    // be read as a copy of it.
    return nlohmann::json{{"name", "Sky"}, {"components", nlohmann::json::array({settings})}};
  };
  // One case for each kind of refusal: an unknown bird name, a fraction for a whole number, a
  // number for a switch and text for a number.
  for (const nlohmann::json& bad : {nlohmann::json{{"_childPrefabName", "Owl"}}, nlohmann::json{{"_childAmount", 2.5}},
                                    nlohmann::json{{"_sound", 1}}, nlohmann::json{{"_minSpeed", "fast"}}}) {
    SCOPED_TRACE(bad.dump());
    // One bad setting refuses the whole object, so no half-configured controller is left in the
    // scene.
    EXPECT_EQ(TemplateInstance::Instantiate(node(bad)), nullptr);
  }
  // Whole numbers are accepted for fractional settings, as the depth of -1 shows.
  engine::SceneObject* sky = TemplateInstance::Instantiate(
      node({{"_childPrefabName", "Crow"}, {"_childAmount", 2}, {"_updateDivisor", 2}, {"_spawnSphereDepth", -1},
            {"_maxSpeed", 7.5}, {"_sound", true}}));
  ASSERT_NE(sky, nullptr);
  auto* controller = sky->getComponent<SimpleFlockController>();
  ASSERT_NE(controller, nullptr);
  load();
  EXPECT_EQ(controller->_activeChildren, 2.0f);
  EXPECT_EQ(controller->_updateDivisor, 2);
  EXPECT_EQ(controller->_maxSpeed, 7.5f);
  EXPECT_EQ(controller->_spawnSphereDepth, controller->_spawnSphere);
  EXPECT_NE(sky->getComponent<engine::AudioSource>(), nullptr);
}

}  // namespace
