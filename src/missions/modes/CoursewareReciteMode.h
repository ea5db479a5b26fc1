#pragma once
// CoursewareReciteMode: the dubbing game of a recitation (GameType 18),
// played as the role-play game under its own guide. Only the recite mission
// makes it.

#include <string>

#include "missions/modes/CoursewareDubbingMode.h"

class CoursewareReciteMode : public CoursewareDubbingMode {
 public:
  static constexpr const char* GuideKey = "CoursewareRecite";
  static constexpr const char* GuideVideo = "guide/courseware_recite.mp4";

  GameType GetGameType() const override;         // CoursewareRecite
  std::string GetGuideVideo() const override;
  std::string GetGuideKey() const override;
};
