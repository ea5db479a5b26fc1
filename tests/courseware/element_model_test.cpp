// The element base: the common keys, the type names, the factory's code
// table and equality by id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "CoursewareTestDoubles.h"
#include "courseware/CoursewareElement.h"
#include "courseware/elements/FireLightElement.h"
#include "courseware/elements/PropsElement.h"
#include "platform/core/Log.h"
#include "support/EngineTest.h"

using cwtest::ScriptedElement;
using nlohmann::json;

class ElementModelTest : public EngineTest {};

TEST_F(ElementModelTest, TypeTextNamesKnownCodesAndNumbersTheRest) {
  const std::pair<int, const char*> cases[] = {
      {1, "MainCamera"}, {2, "Scene"},     {3, "Props"},       {7, "Npc"},           {8, "Humanoid"},
      {9, "Animal"},     {10, "Skybox"},   {11, "Weather"},    {12, "FireLight"},    {13, "Fireworks"},
      {19, "Text"},      {20, "Image"},    {21, "Video"},      {24, "Audio"},        {51, "SimpleCamera"},
      {52, "FollowCamera"}, {53, "TrackCamera"}, {4, "4"},     {0, "0"},             {-3, "-3"},
      {99, "99"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ElementTypeText(code), text) << code;
}

TEST_F(ElementModelTest, FactoryMakesTheBuiltFamiliesOnly) {
  json item = {{"id", "p"}, {"url", "props/box.ab"}};
  auto props = CoursewareElement::Create(3, item);
  ASSERT_NE(dynamic_cast<PropsElement*>(props.get()), nullptr);
  EXPECT_EQ(props->GetElementType(), 3);
  auto fire = CoursewareElement::Create(12, item);
  ASSERT_NE(dynamic_cast<FireLightElement*>(fire.get()), nullptr);
  EXPECT_EQ(fire->GetElementType(), 12);

  // 4 only stands for 3 inside documents; 7 has no class; the rest come with later families
  // (8 and 9, the characters, have their own tests).
  for (int code : {0, 1, 2, 4, 5, 6, 7, 10, 11, 13, 19, 20, 21, 24, 51, 52, 53, 99})
    EXPECT_EQ(CoursewareElement::Create(code, item), nullptr) << code;
}

TEST_F(ElementModelTest, ReadsTheFourCommonKeys) {
  auto full = CoursewareElement::Create(3, {{"type", 3}, {"id", "box"}, {"url", "props/box.ab"}, {"name", "Box"}, {"icon", "i.png"}});
  EXPECT_EQ(full->id, "box");
  EXPECT_EQ(full->GetUrl(), "props/box.ab");
  EXPECT_EQ(full->GetName(), "Box");
  EXPECT_EQ(full->GetIcon(), "i.png");
  EXPECT_EQ(full->GetState(), ElementState::NotLoaded);
  EXPECT_FALSE(full->IsLoadFailed());

  auto bare = CoursewareElement::Create(12, {{"type", 12}, {"id", "fire"}});
  EXPECT_EQ(bare->id, "fire");
  EXPECT_EQ(bare->GetUrl(), "");
  EXPECT_EQ(bare->GetName(), "");
  EXPECT_EQ(bare->GetIcon(), "");
}

TEST_F(ElementModelTest, ElementsWithTheSameIdAreOneKey) {
  ElementIdComparer comparer;
  ScriptedElement a("box", nullptr), b("box", nullptr), c("lamp", nullptr);
  EXPECT_TRUE(comparer.Equals(&a, &b));
  EXPECT_EQ(comparer.GetHashCode(&a), comparer.GetHashCode(&b));
  EXPECT_FALSE(comparer.Equals(&a, &c));
  EXPECT_TRUE(comparer.Equals(nullptr, nullptr));
  EXPECT_FALSE(comparer.Equals(&a, nullptr));
  EXPECT_FALSE(comparer.Equals(nullptr, &a));
  EXPECT_EQ(comparer.GetHashCode(nullptr), 0u);

  std::unordered_set<const CoursewareElement*, ElementIdComparer, ElementIdComparer> set;
  set.insert(&a);
  EXPECT_FALSE(set.insert(&b).second);
  EXPECT_TRUE(set.insert(&c).second);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ElementModelTest, AnEmptyIdIsLoggedAndHashedAsTheEmptyText) {
  ElementIdComparer comparer;
  ScriptedElement unnamed("", nullptr);
  unnamed.SetUrl("props/box.ab");
  EXPECT_EQ(comparer.GetHashCode(&unnamed), std::hash<std::string>{}(""));
  EXPECT_EQ(log.texts(core::LogLevel::Error), (std::vector<std::string>{"Props props/box.ab "}));
}
