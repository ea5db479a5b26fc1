// The course pictures are built in: every grade code the game knows
// (assets/GradeProfile.json) has its "CourseIcons/{grade}0" picture, found
// by the resource loader and decodable, so the shop never shows an empty
// card for a grade it sells.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Paths.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UILoader.h"

namespace {

TEST(CourseIconsTest, EveryGradeCodeHasAPictureThatLoadsAndDecodes) {
  std::ifstream in(core::Paths::asset("GradeProfile.json"));
  ASSERT_TRUE(in) << "the grade list is built in";
  const nlohmann::json grades = nlohmann::json::parse(in)["datas"];
  ASSERT_EQ(grades.size(), 12u) << "two terms of six school years";
  for (const auto& grade : grades) {
    const std::string path = "CourseIcons/" + std::to_string(grade["id"].get<int>()) + "0";
    SCOPED_TRACE(path);
    auto native = engine::Resources::loadTexture(path);
    ASSERT_NE(native, nullptr);
    auto shown = gui::Texture::of(native);
    EXPECT_EQ(shown->width, 128);
    EXPECT_EQ(shown->height, 128);
    engine::Texture decoded;
    std::string error;
    EXPECT_TRUE(engine::ImageCodec::decode(native->pixels, decoded, &error)) << error;
  }
  EXPECT_EQ(engine::Resources::loadTexture("CourseIcons/700"), nullptr) << "no picture for a grade that does not exist";
}

}  // namespace
