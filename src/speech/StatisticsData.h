#pragma once
// StatisticsData: a plain record of a diamond count, a total and a "new"
// mark. Nothing fills it yet.

#include <cstdint>

struct StatisticsData {
  std::int32_t Diamond = 0;
  std::int32_t Total = 0;
  bool IsNew = false;
};
