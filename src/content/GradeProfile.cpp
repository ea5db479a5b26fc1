#include "content/GradeProfile.h"

std::string GradeProfile::GetTitleById(int id) const {
  // First match wins, so a duplicated id keeps the title listed first.
  for (const auto& data : datas)
    if (data.id == id) return data.title;
  return "";
}
