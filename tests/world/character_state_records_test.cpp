// The state descriptions of character animators read into their records:
// every field, the defaults, other kinds, wrong types, and the animator's
// order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"
#include "world/CharacterStateMachineBehaviour.h"

namespace {

using nlohmann::json;

// Builds a description from JSON text, so a test writes only the fields it is about. The kind
// defaults to the one FromDescription accepts; a test of refusal has to pass another. The text
// itself must be valid JSON, because json::parse throws on malformed input before any record is
// tried.
engine::StateDescription description(const char* fields, std::string kind = CharacterStateMachineBehaviour::kKind) {
  return engine::StateDescription{std::move(kind), json::parse(fields)};
}

TEST(CharacterStateRecords, EveryFieldAndTheDefaults) {
  auto full = CharacterStateMachineBehaviour::FromDescription(description(
      R"({"clipName": "坐下", "category": 1, "pose": 2, "loop": false, "icon": "i.png", "title": "Sit down"})"));
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->clipName, "坐下");
  EXPECT_EQ(full->category, AnimationCategory::待机);
  EXPECT_EQ(full->pose, AnimationPose::Sit);
  EXPECT_FALSE(full->loop);
  EXPECT_EQ(full->icon, "i.png");
  EXPECT_EQ(full->title, "Sit down");

  // An empty object is still a record: loop falls back to true and both enums to 0. None of the
  // enumerators checked in TheEnumValues has that number, so 0 can mean "not set" and is compared
  // as an int.
  auto bare = CharacterStateMachineBehaviour::FromDescription(description("{}"));
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->clipName, "");
  EXPECT_TRUE(bare->loop);
  EXPECT_EQ(static_cast<int>(bare->category), 0);
  EXPECT_EQ(static_cast<int>(bare->pose), 0);

  // Values the lists do not name are kept as authored.
  auto odd = CharacterStateMachineBehaviour::FromDescription(description(R"({"category": 42, "pose": 99})"));
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(static_cast<int>(odd->category), 42);
  EXPECT_EQ(odd->pose, AnimationPose::Emotion);
}

TEST(CharacterStateRecords, TheEnumValues) {
  // Descriptions carry these numbers, not the names, so renumbering an enumerator would change
  // what authored data means. The values are not indices either: categories jump from 9 to 99 and
  // poses from 3 to 99.
  const std::vector<std::pair<AnimationCategory, int>> categories{
      {AnimationCategory::待机, 1},     {AnimationCategory::说, 2},        {AnimationCategory::走, 3},
      {AnimationCategory::跑, 4},       {AnimationCategory::飞, 5},        {AnimationCategory::鼓掌, 6},
      {AnimationCategory::情绪_开心, 7}, {AnimationCategory::情绪_难过, 8}, {AnimationCategory::情绪_愤怒, 9},
      {AnimationCategory::其它常用, 99}};
  for (const auto& [value, number] : categories) EXPECT_EQ(static_cast<int>(value), number);
  EXPECT_EQ(static_cast<int>(AnimationPose::Stand), 1);
  EXPECT_EQ(static_cast<int>(AnimationPose::Sit), 2);
  EXPECT_EQ(static_cast<int>(AnimationPose::Laydown), 3);
  EXPECT_EQ(static_cast<int>(AnimationPose::Emotion), 99);
}

TEST(CharacterStateRecords, OtherKindsAndWrongTypesGiveNoRecord) {
  EXPECT_FALSE(CharacterStateMachineBehaviour::FromDescription(description(R"({"clipName": "a"})", "Other")));
  // Each entry has one wrong field, and that alone refuses the whole record; nothing falls back to
  // its default. The two large poses lie just outside 32 bits: cut down to an int, 4294967296
  // would pass as 0 and -2147483649 as 2147483647. A null title counts as a wrong type, unlike a
  // title left out.
  const char* bad[] = {
      R"({"clipName": 1})",      R"({"category": "1"})", R"({"category": 1.5})", R"({"pose": 4294967296})",
      R"({"pose": -2147483649})", R"({"loop": "yes"})",  R"({"icon": []})",      R"({"title": null})",
  };
  for (const char* fields : bad)
    EXPECT_FALSE(CharacterStateMachineBehaviour::FromDescription(description(fields)).has_value()) << fields;
  // The kind matches here, so the refusal comes from the fields being an array instead of an
  // object.
  engine::StateDescription notAnObject{CharacterStateMachineBehaviour::kKind, json::array()};
  EXPECT_FALSE(CharacterStateMachineBehaviour::FromDescription(notAnObject).has_value());
}

class CharacterStateRecordsOnAnAnimator : public EngineTest {};

TEST_F(CharacterStateRecordsOnAnAnimator, ReadableRecordsInTheAnimatorsOrder) {
  auto controller = engine::AnimatorController::fromJson(json::parse(R"({"layers": [
    {"states": [
      {"name": "idle", "descriptions": [{"kind": "CharacterStateMachineBehaviour", "clipName": "idle", "category": 1, "pose": 1},
                                        {"kind": "SoundCue", "clipName": "ignored"}]},
      {"name": "broken", "descriptions": [{"kind": "CharacterStateMachineBehaviour", "pose": "Sit"}]},
      {"name": "lie", "descriptions": [{"kind": "CharacterStateMachineBehaviour", "clipName": "lie", "category": 1, "pose": 3}]}]},
    {"states": [
      {"name": "smile", "descriptions": [{"kind": "CharacterStateMachineBehaviour", "clipName": "smile", "category": 7, "pose": 99}]}]}]})"));
  ASSERT_NE(controller, nullptr);
  auto& animator = eng().createObject("Boy").addComponent<engine::Animator>();
  animator.setController(controller);
  std::vector<std::string> clips;
  for (const auto& record : CharacterStateMachineBehaviour::FromAnimator(animator)) clips.push_back(record.clipName);
  // Layers are walked in order, and states in order within each layer, so "smile" from the second
  // layer comes last. The SoundCue is passed over for its kind and "broken" for its text pose, and
  // neither stops the walk.
  EXPECT_EQ(clips, (std::vector<std::string>{"idle", "lie", "smile"}));
}

}  // namespace
