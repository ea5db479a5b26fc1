#include "speech/StatisticsScoreData.h"

#include <cmath>
#include <limits>

void StatisticsScoreData::AddScore(float score) {
  Score += score;
  RepeatNum += 1;
}

std::int32_t StatisticsScoreData::GetAverage() const {
  if (RepeatNum <= 0) return 0;
  const double average = std::floor(static_cast<double>(Score) / static_cast<double>(RepeatNum));
  // A float outside the int range is undefined behaviour when converted: hold it to the range.
  if (std::isnan(average)) return 0;
  if (average <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (average >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(average);
}
