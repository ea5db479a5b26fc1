// The armature node of object templates, and the built-in crow made of one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/Armature.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// Builds scene objects from JSON trees through TemplateInstance and checks the armature component
// that an "armature" key puts on its node. One test reads the parsed data back and plays a clip,
// one feeds in malformed nodes and expects no object at all, and one loads the crow from the
// resources and plays its two clips in turn. The fixture adds nothing to EngineTest, whose frame
// stepping and object count the tests use.
class ArmatureNodes : public EngineTest {};

TEST_F(ArmatureNodes, ANodeGetsAnArmatureThatWaitsToBeTold) {
  const json tree = json::parse(R"({"name": "Stage", "children": [
    {"name": "Bird", "scale": [100, 100, 100], "armature": {"frameRate": 30, "bones": ["body"],
      "animations": [{"name": "idle", "duration": 2, "playTimes": 0}, {"name": "peck", "duration": 0.5, "playTimes": 2}]}}]})");
  engine::SceneObject* root = TemplateInstance::Instantiate(tree);
  ASSERT_NE(root, nullptr);
  // The key sits on "Bird", so the component must land on that node and not on the root of the
  // tree.
  EXPECT_EQ(root->getComponent<engine::Armature>(), nullptr);
  auto* armature = root->transform().find("Bird")->sceneObject().getComponent<engine::Armature>();
  ASSERT_NE(armature, nullptr);
  EXPECT_EQ(armature->frameRate(), 30.0f);
  EXPECT_EQ(armature->data()->bones, std::vector<std::string>{"body"});
  EXPECT_EQ(armature->animation().animationNames(), (std::vector<std::string>{"idle", "peck"}));
  EXPECT_FALSE(armature->animation().isPlaying());
  EXPECT_EQ(armature->animation().lastAnimationName(), "");
  ASSERT_TRUE(armature->animation().play("peck"));
  // Played without a count, a clip takes its own playTimes, here the 2 given to "peck".
  EXPECT_EQ(armature->animation().playTimes(), 2);

  // A second bird from the same tree has a controller of its own: the first
  // one's play is not its.
  engine::SceneObject* again = TemplateInstance::Instantiate(tree);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->transform().find("Bird")->sceneObject().getComponent<engine::Armature>()->animation().isPlaying());
}

TEST_F(ArmatureNodes, AMalformedArmatureFailsTheWholeTree) {
  // Each row has a single fault in an armature that is otherwise acceptable, so a row that gets
  // through names the check that let it pass.
  const std::vector<std::pair<const char*, const char*>> bad{
      {"not an object", R"("crow")"},
      {"an unknown key", R"({"animations": [{"name": "a", "duration": 1}], "loop": true})"},
      {"an unknown key in an animation", R"({"animations": [{"name": "a", "duration": 1, "times": 2}]})"},
      {"no animations", R"({})"},
      {"no duration", R"({"animations": [{"name": "a"}]})"},
      {"a negative play count", R"({"animations": [{"name": "a", "duration": 1, "playTimes": -1}]})"},
      {"frame rate as text", R"({"frameRate": "24", "animations": [{"name": "a", "duration": 1}]})"},
  };
  for (const auto& [what, armature] : bad) {
    // On a grandchild, so a failure must leave the root and its child unmade too.
    json leaf = {{"name", "leaf"}, {"armature", json::parse(armature)}};
    // json::array is spelled out because nlohmann may read a one-element brace list as a copy of
    // that element, and "children" has to be a list.
    json tree = {{"name", "root"}, {"children", json::array({{{"name", "mid"}, {"children", json::array({leaf})}}})}};
    EXPECT_EQ(TemplateInstance::Instantiate(tree), nullptr) << what;
    // An object left over from one row would still be counted in the rows after it.
    EXPECT_EQ(eng().objectCount(), 0u) << what;
  }
}

TEST_F(ArmatureNodes, TheBuiltInCrowFliesForEverAndTalksOnce) {
  const std::optional<std::string> text = engine::Resources::loadText("Prefabs/Crow");
  ASSERT_TRUE(text) << "assets/Prefabs/Crow.json";
  engine::SceneObject* crow = TemplateInstance::Instantiate(json::parse(*text));
  ASSERT_NE(crow, nullptr);
  auto* armature = crow->getComponent<engine::Armature>();
  ASSERT_NE(armature, nullptr) << "the armature sits on the root";
  const engine::ArmatureAnimationData* fly = armature->data()->find("飞");
  const engine::ArmatureAnimationData* talk = armature->data()->find("说话");
  ASSERT_NE(fly, nullptr);
  ASSERT_NE(talk, nullptr);
  // A playTimes of 0 means endless, which is why the clip must still be playing after the 300
  // frames below.
  EXPECT_EQ(fly->playTimes, 0);
  EXPECT_GT(talk->playTimes, 0);

  // As the mascot drives it: "飞" with its own count, then "说话" with its own.
  engine::ArmatureAnimation& a = armature->animation();
  // Counts the ends of both clips and is not reset between them, so the final 1 also shows that
  // "飞" reported no end.
  int ends = 0;
  a.completed.add([&ends](const std::string&) { ++ends; });
  ASSERT_TRUE(a.play("飞", -1));
  frames(300);
  EXPECT_TRUE(a.isPlaying());
  ASSERT_TRUE(a.play("说话", -1));
  EXPECT_EQ(a.lastAnimationName(), "说话");
  // The result is not checked here: if the limit of 600 runs out first, ends is still 0 and the
  // next line fails.
  eng().runUntil([&] { return ends > 0; }, 600);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(a.isPlaying());
}

}  // namespace
