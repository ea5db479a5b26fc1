// The element base: the common keys, the type names, the factory's code
// table and equality by id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "CoursewareTestDoubles.h"
#include "courseware/CoursewareElement.h"
#include "courseware/elements/AudioElement.h"
#include "courseware/elements/CameraElements.h"
#include "courseware/elements/EnvironmentElements.h"
#include "courseware/elements/FireLightElement.h"
#include "courseware/elements/MediaElements.h"
#include "courseware/elements/PropsElement.h"
#include "courseware/elements/SceneElement.h"
#include "platform/core/Log.h"
#include "support/EngineTest.h"

using cwtest::ScriptedElement;
using nlohmann::json;

class ElementModelTest : public EngineTest {};

namespace {
// A plain function per class, so that the factory table can hold its address as a function
// pointer. It accepts derived classes as well, and a null element gives false because dynamic_cast
// of null is null.
template <class T>
bool isA(const CoursewareElement* e) {
  return dynamic_cast<const T*>(e) != nullptr;
}
}  // namespace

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

TEST_F(ElementModelTest, FactoryMakesTheClassOfEachCode) {
  // One item serves all the codes: the class is chosen by the code passed to Create, and this item
  // has no "type" key that could influence it.
  json item = {{"id", "p"}, {"url", "props/box.ab"}};
  struct Case {
    int code;
    bool (*isClass)(const CoursewareElement*);
  };
  const Case cases[] = {
      {1, isA<MainCameraElement>},   {2, isA<SceneElement>},     {3, isA<PropsElement>},
      {10, isA<SkyboxElement>},      {11, isA<WeatherElement>},  {12, isA<FireLightElement>},
      {13, isA<FireworksElement>},   {19, isA<TextElement>},     {20, isA<ImageElement>},
      {21, isA<VideoElement>},       {24, isA<AudioElement>},    {51, isA<SimpleCameraElement>},
      {52, isA<FollowCameraElement>}, {53, isA<TrackCameraElement>},
  };
  for (const auto& c : cases) {
    auto element = CoursewareElement::Create(c.code, item);
    ASSERT_NE(element, nullptr) << c.code;
    EXPECT_TRUE(c.isClass(element.get())) << c.code;
    // The class alone would not show a wrongly stored code, so the element must also report the
    // code it was made from.
    EXPECT_EQ(element->GetElementType(), c.code);
  }

  // 4 only stands for 3 inside documents; 7 has no class; the rest are unknown
  // (8 and 9, the characters, have their own tests).
  for (int code : {0, 4, 5, 6, 7, 14, 22, 50, 54, 99})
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

  // An item with only an id is accepted, and each missing text key reads as an empty string
  // instead of failing.
  auto bare = CoursewareElement::Create(12, {{"type", 12}, {"id", "fire"}});
  EXPECT_EQ(bare->id, "fire");
  EXPECT_EQ(bare->GetUrl(), "");
  EXPECT_EQ(bare->GetName(), "");
  EXPECT_EQ(bare->GetIcon(), "");
}

TEST_F(ElementModelTest, ElementsWithTheSameIdAreOneKey) {
  ElementIdComparer comparer;
  // Two separate objects with one id, and a third with another. Equality is decided by the id and
  // not by the address.
  ScriptedElement a("box", nullptr), b("box", nullptr), c("lamp", nullptr);
  EXPECT_TRUE(comparer.Equals(&a, &b));
  // Equal keys must have equal hashes, or an unordered container could look in the wrong bucket
  // and keep both. Null is a permitted argument on either side: two nulls are equal, and null
  // hashes to 0.
  EXPECT_EQ(comparer.GetHashCode(&a), comparer.GetHashCode(&b));
  EXPECT_FALSE(comparer.Equals(&a, &c));
  EXPECT_TRUE(comparer.Equals(nullptr, nullptr));
  EXPECT_FALSE(comparer.Equals(&a, nullptr));
  EXPECT_FALSE(comparer.Equals(nullptr, &a));
  EXPECT_EQ(comparer.GetHashCode(nullptr), 0u);

  // The comparer is given twice because it acts both as the hash and as the equality test. The set
  // holds plain pointers and owns nothing, so the elements must outlive it.
  std::unordered_set<const CoursewareElement*, ElementIdComparer, ElementIdComparer> set;
  set.insert(&a);
  // The second element called "box" is refused although its address differs; insert reports that
  // in the second member of its result.
  EXPECT_FALSE(set.insert(&b).second);
  EXPECT_TRUE(set.insert(&c).second);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ElementModelTest, AnEmptyIdIsLoggedAndHashedAsTheEmptyText) {
  ElementIdComparer comparer;
  ScriptedElement unnamed("", nullptr);
  unnamed.SetUrl("props/box.ab");
  EXPECT_EQ(comparer.GetHashCode(&unnamed), std::hash<std::string>{}(""));
  // Asking for the hash is what writes this line. The type name and url identify the element in
  // the log, since its id cannot.
  EXPECT_EQ(log.texts(core::LogLevel::Error), (std::vector<std::string>{"Props props/box.ab "}));
}
