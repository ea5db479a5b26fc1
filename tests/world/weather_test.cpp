// Weather effects: WeatherBase parents itself to the camera and starts its
// particles and first sound, the thunderstorm strikes at once and every
// 2 s until disabled, and the rain ripples follow the floor under the main
// camera and feed the weather shaders their values.

#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"
#include "world/weather/LightningFlash.h"
#include "world/weather/RainRipples.h"
#include "world/weather/ThunderAndLightning.h"
#include "world/weather/WeatherBase.h"

namespace {

// Puts weather effects into a small engine scene and steps it at 30 frames per second, so that
// waiting times are checked by counting frames. Enable and Disable act within the call, and their
// results are read without a frame in between; the ripples are placed as frames run, so a moved
// camera needs a frame before the surface is checked. Positions pass through parents and
// rotations, hence the comparison by component within 0.0001. The ripple fixture builds on the
// weather fixture and adds a floor, a wall and the surface itself.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

class WeatherTest : public EngineTest {
 protected:
  // The ripples are never handed a camera, so they have to find this object by themselves; the
  // effects get its transform as the argument of Enable.
  engine::SceneObject& mainCamera(glm::vec3 position) {
    auto& camera = eng().createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    camera.transform().setPosition(position);
    return camera;
  }
  engine::SceneObject& child(engine::SceneObject& parent, const char* name) {
    auto& made = eng().createObject(name);
    made.transform().setParent(&parent.transform(), false);
    return made;
  }
  // Nothing is played here, so a playing source in a test was started by the effect. The clip has
  // 441000 samples at 44100 per second, which is 10 s.
  engine::AudioSource& sound(engine::SceneObject& object) {
    auto& source = object.addComponent<engine::AudioSource>();
    source.setClip(engine::AudioClip::create("wind", 44100 * 10, 1, 44100));
    return source;
  }
};

TEST_F(WeatherTest, EnableCarriesTheEffectOnTheCameraAndStartsItsParticlesAndFirstSoundDisableOnlyDetaches) {
  auto& camera = mainCamera({3, 4, 5});
  auto& snow = eng().createObject("snow");
  // A place and a turn unlike the camera's, so that the zero local pose after Enable shows a reset
  // and not values that were kept.
  snow.transform().setPosition({9, 9, 9});
  snow.transform().setEulerAngles({10, 20, 30});
  auto& effect = snow.addComponent<WeatherBase>();
  auto& flakes = snow.addComponent<engine::ParticleSystem>();
  // The objects form a chain, snow, wind, far. Particles must start on both snow and wind, so
  // children are searched too, but of the two sounds only the one nearer the top may start.
  auto& wind = child(snow, "wind");
  auto& gusts = wind.addComponent<engine::ParticleSystem>();
  auto& first = sound(wind);
  auto& second = sound(child(wind, "far"));
  snow.setActive(false);

  effect.Enable(camera.transform());
  EXPECT_TRUE(snow.activeInHierarchy());
  EXPECT_EQ(snow.transform().parent(), &camera.transform());
  expectNear(snow.transform().localPosition(), {0, 0, 0});
  EXPECT_LT(engine::angleBetween(snow.transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
  expectNear(snow.transform().position(), {3, 4, 5});
  EXPECT_TRUE(flakes.isPlaying());
  EXPECT_TRUE(gusts.isPlaying());
  EXPECT_TRUE(first.isPlaying());
  EXPECT_FALSE(second.isPlaying()) << "only the first sound found";

  effect.Disable();
  EXPECT_EQ(snow.transform().parent(), nullptr);
  EXPECT_TRUE(snow.activeSelf()) << "hiding is the caller's";
  EXPECT_TRUE(flakes.isPlaying());
  EXPECT_TRUE(first.isPlaying());
}

TEST_F(WeatherTest, AThunderstormStrikesAtEnableThenEveryTwoSecondsUntilDisable) {
  auto& camera = mainCamera({0, 0, 0});
  auto& storm = eng().createObject("storm");
  auto& thunder = storm.addComponent<ThunderAndLightning>();
  auto& lightning = storm.addComponent<LightningFlash>();
  auto& drops = storm.addComponent<engine::ParticleSystem>();
  storm.setActive(false);
  // Frames pass while the storm is inactive, and the count after Enable is still 1, so nothing
  // struck before it.
  frames(3);

  const double enabledAt = engine::Time::time();
  thunder.Enable(camera.transform());
  EXPECT_EQ(lightning.StrikeCount(), 1) << "at once, not 2 s later";
  EXPECT_DOUBLE_EQ(lightning.LastStrikeTime(), enabledAt);
  EXPECT_TRUE(storm.activeInHierarchy());
  EXPECT_EQ(storm.transform().parent(), &camera.transform());
  EXPECT_FALSE(drops.isPlaying()) << "the storm drives its lightning, not plain particles";
  EXPECT_TRUE(thunder.IsStriking());

  frames(57);   // 1.9 s
  EXPECT_EQ(lightning.StrikeCount(), 1);
  // 61 frames are 2.03 s, just past the strike due at 2 s; the 60 after them reach 4.03 s, just
  // past the one due at 4 s. The extra frame leaves room for rounding in the summed time.
  frames(4);
  EXPECT_EQ(lightning.StrikeCount(), 2);
  // A strike falls on a frame, so it may be up to 1/30 s away from the due time; the 1e-9 allows
  // for rounding.
  EXPECT_NEAR(lightning.LastStrikeTime() - enabledAt, 2.0, 1.0 / 30 + 1e-9);
  frames(60);
  EXPECT_EQ(lightning.StrikeCount(), 3);

  thunder.Disable();
  EXPECT_EQ(storm.transform().parent(), nullptr);
  EXPECT_FALSE(thunder.IsStriking());
  // 150 frames are 5 s, long enough for two more strikes if the rhythm had gone on.
  frames(150);
  EXPECT_EQ(lightning.StrikeCount(), 3);

  // Each Enable strikes at once, taking the count from 3 to 5. In the next 2.03 s a single rhythm
  // adds one strike and gives 6, where two side by side would give 7.
  thunder.Enable(camera.transform());
  thunder.Enable(camera.transform());   // restarts the rhythm rather than doubling it
  EXPECT_EQ(lightning.StrikeCount(), 5);
  frames(61);
  EXPECT_EQ(lightning.StrikeCount(), 6);
}

class RainRipplesTest : public WeatherTest {
 protected:
  void SetUp() override {
    WeatherTest::SetUp();
    // A floor 100 wide whose top is at y = 0, and a wall beside it on another layer.
    auto& floor = eng().createObject("floor");
    floor.setLayer(engine::Layers::nameToLayer("Floor"));
    // A centre at -0.5 and a height of 1 put the top at 0. The edges lie 50 from the middle, so a
    // camera at x = 60 is past them.
    floor.addComponent<engine::BoxCollider>().setLocalBox({{0, -0.5f, 0}, {100, 1, 100}});
    auto& wall = eng().createObject("wall");
    wall.setLayer(engine::Layers::nameToLayer("Wall"));
    wall.transform().setPosition({200, 0, 0});
    // The wall's top is at y = 5, so a camera at height 50 is only 45 above it. That is within
    // reach, and only the layer keeps the wall from counting as floor.
    wall.addComponent<engine::BoxCollider>().setLocalBox({{0, 0, 0}, {10, 10, 10}});

    auto& surface = eng().createObject("ripples");
    renderer = &surface.addComponent<engine::MeshRenderer>();
    // Neither the renderer nor the collision mask is assigned here; the component has to fill in
    // both by itself, taking the renderer from its own object.
    ripples = &surface.addComponent<RainRipples>();
  }
  engine::MeshRenderer* renderer = nullptr;
  RainRipples* ripples = nullptr;
};

TEST_F(RainRipplesTest, TheSurfaceFollowsTheFloorUnderTheCameraAndHidesWithoutFloorWithin200Units) {
  auto& camera = mainCamera({0, 10, 0});
  // Here y lifts the surface off the floor and z pushes it along the view. The floor point under
  // the camera is (0, 0, 0), which gives (0, 0.1, 2).
  ripples->AnimatedTextureRendererPositionOffset = {0, 0.1f, 2};
  frames(1);
  EXPECT_EQ(ripples->AnimatedTextureRenderer, renderer);
  EXPECT_EQ(ripples->AnimatedTextureCollisionMaskBelow, 1u << engine::Layers::nameToLayer("Floor"));
  EXPECT_TRUE(renderer->enabled());
  expectNear(renderer->transform().position(), {0, 0.1f, 2});   // pushed ahead along the view

  // Turned to look along +x: the push follows the view.
  camera.transform().setEulerAngles({0, 90, 0});
  camera.transform().setPosition({10, 50, 10});
  frames(1);
  // The view is now about (1, 0, 0), so a camera at (10, 50, 10) puts the surface at about (12,
  // 0.1, 10). The camera's height does not enter into it.
  const glm::vec3 forward = camera.transform().forward();
  expectNear(renderer->transform().position(), {10 + forward.x * 2, 0.1f, 10 + forward.z * 2});

  struct Case {
    const char* what;
    glm::vec3 camera;
    bool shown;
  };
  // The cases share one surface and run in order, so it must come back after being hidden. 201 and
  // 199 lie on either side of the reach of 200.
  for (const Case& c : {Case{"more than 200 above the floor", {0, 201, 0}, false},
                        Case{"back within reach", {0, 199, 0}, true},
                        Case{"over the wall, which is no floor", {200, 50, 0}, false},
                        Case{"past the floor's edge", {60, 5, 0}, false},
                        Case{"over the floor again", {-20, 5, 30}, true}}) {
    camera.transform().setPosition(c.camera);
    frames(1);
    EXPECT_EQ(renderer->enabled(), c.shown) << c.what;
  }
  // The last case is a shown one, so the position is current. The camera is still turned, which
  // gives about (-18, 0.1, 30).
  expectNear(renderer->transform().position(), {-20 + forward.x * 2, 0.1f, 30 + forward.z * 2});
}

TEST_F(RainRipplesTest, TheShaderValuesAreSetOnceAtStartAndTheTimeVectorEveryFrame) {
  mainCamera({0, 10, 0});
  // Switched on beforehand, so that finding it off after the first frame shows that the component
  // turned it off.
  engine::ShaderGlobals::enableKeyword(RainRipples::LightweightPipelineKeyword);
  frames(1);
  using engine::ShaderGlobals;
  EXPECT_EQ(ShaderGlobals::getFloat(RainRipples::FogModeName), 0.0f);
  EXPECT_EQ(ShaderGlobals::getFloat(RainRipples::ToneMappingName), 1.0f);
  EXPECT_EQ(ShaderGlobals::getFloat(RainRipples::FogShadowName), 1.0f);
  EXPECT_EQ(ShaderGlobals::getFloat(RainRipples::VolumetricCloudShadowName), 1.0f);
  EXPECT_EQ(ShaderGlobals::getFloat(RainRipples::CloudShadowName), 1.0f);
  EXPECT_FALSE(ShaderGlobals::isKeywordEnabled(RainRipples::LightweightPipelineKeyword));
  EXPECT_EQ(ShaderGlobals::getFloat(RainRipples::DirectionalLightCountName), 1.0f);
  EXPECT_EQ(ShaderGlobals::getVector(RainRipples::DirectionalLightColorName), glm::vec4(1, 1, 1, 1));

  // Changed from 1 to 0 by hand: if the component wrote its start values again in a later frame,
  // the 1 would be back.
  ShaderGlobals::setFloat(RainRipples::ToneMappingName, 0);
  frames(700);   // past 20 s, so that the slow whole part is 1
  EXPECT_EQ(ShaderGlobals::getFloat(RainRipples::ToneMappingName), 0.0f) << "set once only";
  // The time vector counts from the loading of the scene. About 701 frames are 23.4 s, and a
  // twentieth of that is 1.17, so the vector is roughly (1.17, 23.4, 1, 23).
  const double t = engine::Time::time() - eng().scenes().sceneLoadedTime();
  const glm::vec4 time = ShaderGlobals::getVector(RainRipples::TimeName);
  EXPECT_NEAR(time.x, t * 0.05, 1e-4);
  EXPECT_NEAR(time.y, t, 1e-4);
  EXPECT_EQ(time.z, std::floor(t * 0.05));
  EXPECT_EQ(time.z, 1.0f);
  EXPECT_EQ(time.w, std::floor(t));
}

}  // namespace
