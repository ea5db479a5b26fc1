#pragma once
// StatisticsScoreData: the running tally of one role's scores in the
// role-play screen.

#include <cstdint>

struct StatisticsScoreData {
  float Score = 0;              // sum of the scores added
  float RepeatNum = 0;          // how many were added
  std::int32_t Wrong = 0;       // the page the screen shows for the role's state

  /// Adds one score to the tally.
  void AddScore(float score);
  /// The largest integer not above Score / RepeatNum; 0 while nothing has been added (and for a sum that is not a number).
  std::int32_t GetAverage() const;
};
