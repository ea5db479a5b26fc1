// The built-in grade list: twelve grades, in order, titled as the course
// constants title them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/ConstInfo.h"
#include "content/GradeProfile.h"
#include "framework/utils/JsonRecordReader.h"
#include "platform/core/Paths.h"

// Loads the grade list asset through JsonRecordReader and compares each record with what ConstInfo
// derives from its id.
TEST(GradeProfileAsset, HoldsTheTwelveGradesInOrder) {
  std::ifstream in(core::Paths::asset("GradeProfile.json"));
  ASSERT_TRUE(in) << "assets/GradeProfile.json";
  std::stringstream text;
  text << in.rdbuf();
  auto profile = JsonRecordReader::FromText<GradeProfile>(text.str());
  ASSERT_EQ(profile.datas.size(), 12u);
  for (std::size_t i = 0; i < profile.datas.size(); ++i) {
    const GradeData& grade = profile.datas[i];
    // The position in the list must equal the index ConstInfo computes from the id, so swapped or
    // repeated records fail even when the count is twelve.
    EXPECT_EQ(ConstInfo::GetGradeIndex(grade.id), static_cast<int>(i)) << grade.id;
    EXPECT_EQ(grade.title, ConstInfo::GetGrade(grade.id)) << grade.id;
  }
}
