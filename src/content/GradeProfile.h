#pragma once
// The grades of the course and their display titles (built-in resource
// "GradeProfile").

#include <string>
#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"

struct GradeData {
  int id = 0;          // grade code: year * 10 + term
  std::string title;   // display title

  static auto jsonFields() {
    return std::tuple{JsonField{"id", &GradeData::id}, JsonField{"title", &GradeData::title}};
  }
};

struct GradeProfile {
  std::vector<GradeData> datas;

  /// The title of the first entry with this id; "" when there is none.
  std::string GetTitleById(int id) const;

  static auto jsonFields() { return std::tuple{JsonField{"datas", &GradeProfile::datas}}; }
};
