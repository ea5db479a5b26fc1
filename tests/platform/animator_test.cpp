// Animators on the game clock: layers and their first states, playing by
// name, states selected by an integer parameter's hash, normalised time and
// speed, the descriptions on states, malformed controllers and copies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

const char* kController = R"({"layers": [
  {"name": "Body", "parameter": "bodyHash", "states": [
    {"name": "idle", "length": 2.0, "descriptions": [{"kind": "Info", "pose": 1}, {"kind": "Other"}]},
    {"name": "wave", "clip": "wave_clip", "length": 1.0, "loop": false, "descriptions": [{"kind": "Info", "pose": 2}]}]},
  {"name": "Face", "parameter": "faceHash", "states": [
    {"name": "blank"},
    {"name": "smile", "descriptions": [{"kind": "Info", "pose": 99}]}]}]})";

class AnimatorTest : public EngineTest {
 protected:
  engine::Animator& make() {
    auto controller = engine::AnimatorController::fromJson(json::parse(kController));
    EXPECT_NE(controller, nullptr);
    auto& animator = eng().createObject("Girl").addComponent<engine::Animator>();
    animator.setController(controller);
    return animator;
  }
  static std::string stateOf(const engine::Animator& a, int layer) {
    const engine::AnimatorState* s = a.currentState(layer);
    return s ? s->name : "<none>";
  }
};

TEST(AnimatorHash, IsFnv1aOfTheUtf8BytesAsASignedInteger) {
  struct Case {
    const char* name;
    std::uint32_t hash;
  };
  const Case cases[] = {
      {"", 0x811C9DC5u},
      {"a", 0xE40C292Cu},
      {"foobar", 0xBF9CF968u},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::Animator::stringToHash(c.name), static_cast<std::int32_t>(c.hash)) << c.name;
  // UTF-8 names (the clips of characters are often Chinese) hash their bytes.
  EXPECT_NE(engine::Animator::stringToHash("待机"), engine::Animator::stringToHash("说"));
}

TEST_F(AnimatorTest, LayersStartAtTheirFirstStateAndPlayByName) {
  engine::Animator& a = make();
  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_EQ(stateOf(a, 0), "idle");
  EXPECT_EQ(stateOf(a, 1), "blank");
  EXPECT_EQ(a.currentState(0)->clip, "idle");   // the clip defaults to the state's name

  EXPECT_TRUE(a.play("wave", 0));
  EXPECT_EQ(stateOf(a, 0), "wave");
  EXPECT_EQ(a.currentState(0)->clip, "wave_clip");
  EXPECT_TRUE(a.play("smile", 1, 0.25f));
  EXPECT_FLOAT_EQ(a.normalizedTime(1), 0.25f);

  // A state of another layer, an unknown state or layer changes nothing.
  EXPECT_FALSE(a.play("smile", 0));
  EXPECT_FALSE(a.play("run", 0));
  EXPECT_FALSE(a.play("idle", 2));
  EXPECT_FALSE(a.play("idle", -1));
  EXPECT_EQ(stateOf(a, 0), "wave");
  EXPECT_EQ(a.currentState(2), nullptr);
  EXPECT_EQ(a.normalizedTime(2), 0.0f);
}

TEST_F(AnimatorTest, AnAnimatorWithoutControllerHasNoLayers) {
  auto& a = eng().createObject("Empty").addComponent<engine::Animator>();
  EXPECT_EQ(a.layerCount(), 0);
  EXPECT_FALSE(a.play("idle"));
  EXPECT_TRUE(a.stateDescriptions().empty());
  a.setInteger("bodyHash", 5);   // kept, moves nothing
  EXPECT_EQ(a.getInteger("bodyHash"), 5);
  frames(3);
}

TEST_F(AnimatorTest, ParameterHashSelectsTheStateOfItsLayerOnly) {
  engine::Animator& a = make();
  EXPECT_EQ(a.getInteger("bodyHash"), 0);   // never set

  a.setInteger("bodyHash", engine::Animator::stringToHash("wave"));
  EXPECT_EQ(stateOf(a, 0), "wave");
  EXPECT_EQ(stateOf(a, 1), "blank");
  EXPECT_EQ(a.getInteger("bodyHash"), engine::Animator::stringToHash("wave"));

  // Setting the same value again does not restart the state.
  frames(6);
  const float t = a.normalizedTime(0);
  EXPECT_GT(t, 0.0f);
  a.setInteger("bodyHash", engine::Animator::stringToHash("wave"));
  EXPECT_FLOAT_EQ(a.normalizedTime(0), t);

  // A hash of no state of the layer (the face's, a clip name, anything) leaves it.
  for (const char* other : {"smile", "wave_clip", "nothing"}) {
    a.setInteger("bodyHash", engine::Animator::stringToHash(other));
    EXPECT_EQ(stateOf(a, 0), "wave") << other;
  }
  // Another state and back: each change starts its state from 0.
  a.setInteger("bodyHash", engine::Animator::stringToHash("idle"));
  EXPECT_EQ(stateOf(a, 0), "idle");
  EXPECT_EQ(a.normalizedTime(0), 0.0f);
  frames(3);
  a.setInteger("bodyHash", engine::Animator::stringToHash("wave"));
  EXPECT_EQ(stateOf(a, 0), "wave");
  EXPECT_EQ(a.normalizedTime(0), 0.0f);

  a.setInteger("faceHash", engine::Animator::stringToHash("smile"));
  EXPECT_EQ(stateOf(a, 1), "smile");
  // A parameter no layer reads is only kept.
  a.setInteger("other", engine::Animator::stringToHash("idle"));
  EXPECT_EQ(stateOf(a, 0), "wave");
}

TEST_F(AnimatorTest, NormalisedTimeFollowsGameTimeTimesSpeed) {
  engine::Animator& a = make();
  a.play("wave", 0);   // 1 s, no loop
  frames(1);           // the first frame starts the component; measure from here
  const float idle0 = a.normalizedTime(1);
  const float wave0 = a.normalizedTime(0);
  frames(15);          // 0.5 s at 30 frames per second
  EXPECT_NEAR(a.normalizedTime(0) - wave0, 0.5f, 1e-4f);
  EXPECT_NEAR(a.normalizedTime(1) - idle0, 0.5f, 1e-4f);   // "blank": 1 s, looping

  a.setSpeed(0.0f);
  const float held = a.normalizedTime(0);
  frames(10);
  EXPECT_EQ(a.normalizedTime(0), held);

  a.setSpeed(1.0f);
  frames(60);
  EXPECT_EQ(a.normalizedTime(0), 1.0f);                      // a clip that does not loop stops at its end
  EXPECT_GT(a.normalizedTime(1), 2.0f);                      // a looping one counts its rounds

  // The object's activity gates the clock like any update.
  a.sceneObject().setActive(false);
  const float face = a.normalizedTime(1);
  frames(5);
  EXPECT_EQ(a.normalizedTime(1), face);
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsTheClips) {
  engine::Animator& a = make();
  frames(1);
  const float t = a.normalizedTime(0);
  engine::Time::setTimeScale(0.0);
  frames(10);
  EXPECT_EQ(a.normalizedTime(0), t);
}

TEST_F(AnimatorTest, DescriptionsAreEnumeratedOnceInLayerAndStateOrder) {
  engine::Animator& a = make();
  std::vector<std::string> seen;
  for (const engine::StateDescription* d : a.stateDescriptions()) {
    std::string line = d->kind;
    if (d->fields.contains("pose")) {
      line += ':';
      line += std::to_string(d->fields["pose"].get<int>());
    }
    EXPECT_FALSE(d->fields.contains("kind"));
    seen.push_back(line);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Info:1", "Other", "Info:2", "Info:99"}));
}

TEST_F(AnimatorTest, CopiesShareTheControllerAndKeepTheirOwnPlayback) {
  engine::Animator& a = make();
  a.play("wave", 0, 0.5f);
  a.setInteger("faceHash", engine::Animator::stringToHash("smile"));
  a.setSpeed(0.0f);
  engine::SceneObject& copy = eng().instantiate(a.sceneObject());
  auto* b = copy.getComponent<engine::Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->controller(), a.controller());
  EXPECT_EQ(stateOf(*b, 0), "wave");
  EXPECT_FLOAT_EQ(b->normalizedTime(0), 0.5f);
  EXPECT_EQ(stateOf(*b, 1), "smile");
  EXPECT_EQ(b->getInteger("faceHash"), engine::Animator::stringToHash("smile"));
  EXPECT_EQ(b->speed(), 0.0f);

  b->play("idle", 0);
  EXPECT_EQ(stateOf(a, 0), "wave");
}

TEST(AnimatorControllerJson, MalformedControllersAreRefusedWithAReason) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"not an object", R"([])"},
      {"no layers", R"({})"},
      {"layers not a list", R"({"layers": {}})"},
      {"layer not an object", R"({"layers": [1]})"},
      {"no states", R"({"layers": [{"name": "Body"}]})"},
      {"empty states", R"({"layers": [{"states": []}]})"},
      {"parameter not a text", R"({"layers": [{"parameter": 3, "states": [{"name": "a"}]}]})"},
      {"state without a name", R"({"layers": [{"states": [{"clip": "a"}]}]})"},
      {"empty state name", R"({"layers": [{"states": [{"name": ""}]}]})"},
      {"repeated state", R"({"layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})"},
      {"clip not a text", R"({"layers": [{"states": [{"name": "a", "clip": 1}]}]})"},
      {"zero length", R"({"layers": [{"states": [{"name": "a", "length": 0}]}]})"},
      {"negative length", R"({"layers": [{"states": [{"name": "a", "length": -1}]}]})"},
      {"huge length", R"({"layers": [{"states": [{"name": "a", "length": 1e300}]}]})"},
      {"length a text", R"({"layers": [{"states": [{"name": "a", "length": "2"}]}]})"},
      {"loop not a bool", R"({"layers": [{"states": [{"name": "a", "loop": 1}]}]})"},
      {"descriptions not a list", R"({"layers": [{"states": [{"name": "a", "descriptions": {}}]}]})"},
      {"description not an object", R"({"layers": [{"states": [{"name": "a", "descriptions": [1]}]}]})"},
      {"description without kind", R"({"layers": [{"states": [{"name": "a", "descriptions": [{"pose": 1}]}]}]})"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(engine::AnimatorController::fromJson(json::parse(c.text), &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // No layers at all is a controller that animates nothing.
  EXPECT_NE(engine::AnimatorController::fromJson(json::parse(R"({"layers": []})")), nullptr);
}

}  // namespace
