// Animator triggers and float parameters: a trigger starts the state of its
// name once, at the next update; one no state uses waits until reset; floats
// are kept as set; copies carry both.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

const char* kController = R"({"layers": [
  {"name": "Body", "states": [{"name": "Idle"}, {"name": "GetHit", "length": 1.0, "loop": false}, {"name": "Die"}]},
  {"name": "Face", "states": [{"name": "blank"}, {"name": "GetHit"}]}]})";

class AnimatorParametersTest : public EngineTest {
 protected:
  engine::Animator& make() {
    auto& animator = eng().createObject("Monster").addComponent<engine::Animator>();
    animator.setController(engine::AnimatorController::fromJson(nlohmann::json::parse(kController)));
    return animator;
  }
  static std::string stateOf(const engine::Animator& a, int layer) {
    const engine::AnimatorState* s = a.currentState(layer);
    return s ? s->name : "<none>";
  }
};

TEST_F(AnimatorParametersTest, ATriggerStartsItsStateOnceOnEveryLayerThatHasIt) {
  engine::Animator& a = make();
  a.setTrigger("GetHit");
  a.setTrigger("GetHit");   // set twice before an update: still one use
  EXPECT_TRUE(a.getTrigger("GetHit"));
  EXPECT_EQ(stateOf(a, 0), "Idle") << "nothing moves before the update";
  frames(1);
  EXPECT_FALSE(a.getTrigger("GetHit"));
  EXPECT_EQ(stateOf(a, 0), "GetHit");
  EXPECT_EQ(stateOf(a, 1), "GetHit");
  frames(9);
  EXPECT_NEAR(a.normalizedTime(0), 10.0f / 30.0f, 1e-4f) << "used once: the state was not restarted";
  // Set again while the state plays: it starts over.
  a.setTrigger("GetHit");
  frames(1);
  EXPECT_NEAR(a.normalizedTime(0), 1.0f / 30.0f, 1e-4f);
}

TEST_F(AnimatorParametersTest, TriggersOfOneUpdateApplyInOrderOfSetting) {
  engine::Animator& a = make();
  a.setTrigger("Die");
  a.setTrigger("GetHit");
  frames(1);
  EXPECT_EQ(stateOf(a, 0), "GetHit");
  EXPECT_FALSE(a.getTrigger("Die"));
}

TEST_F(AnimatorParametersTest, ATriggerNoStateUsesWaitsUntilReset) {
  engine::Animator& a = make();
  a.setTrigger("Victory");
  a.setTrigger("GetHit");
  a.resetTrigger("GetHit");
  frames(3);
  EXPECT_TRUE(a.getTrigger("Victory"));
  EXPECT_EQ(stateOf(a, 0), "Idle");
  a.resetTrigger("Victory");
  EXPECT_FALSE(a.getTrigger("Victory"));
  // An animator without a controller keeps its triggers for the game to read.
  auto& bare = eng().createObject("Driver").addComponent<engine::Animator>();
  bare.setTrigger("Sit");
  frames(2);
  EXPECT_TRUE(bare.getTrigger("Sit"));
}

TEST_F(AnimatorParametersTest, FloatsBoolsAndTriggersAreKeptAndCopied) {
  engine::Animator& a = make();
  EXPECT_EQ(a.getFloat("WalkForward"), 0.0f);
  EXPECT_FALSE(a.getBool("talk"));
  a.setFloat("WalkForward", 271.5f);
  a.setFloat("WalkForward", 90.0f);
  a.setBool("talk", true);
  a.setTrigger("Die");
  EXPECT_EQ(a.getFloat("WalkForward"), 90.0f);
  EXPECT_TRUE(a.getBool("talk"));
  engine::SceneObject& copy = eng().instantiate(a.sceneObject());
  auto* b = copy.getComponent<engine::Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getFloat("WalkForward"), 90.0f);
  EXPECT_TRUE(b->getBool("talk"));
  EXPECT_TRUE(b->getTrigger("Die"));
  a.setBool("talk", false);
  EXPECT_FALSE(a.getBool("talk"));
  EXPECT_TRUE(b->getBool("talk")) << "the copy keeps its own";
  frames(1);
  EXPECT_EQ(stateOf(*b, 0), "Die");
}

}  // namespace
