#pragma once
// CoursewareRolePlayMode: the dubbing game of a role-play card (GameType
// 17): the child speaks every line in place of the lesson's characters and
// then hears the lesson again in its own voice. A challenge card plays it
// too.

#include <string>

#include "missions/modes/CoursewareDubbingMode.h"

class CoursewareRolePlayMode : public CoursewareDubbingMode {
 public:
  static constexpr const char* GuideKey = "CoursewareRolePlay";
  static constexpr const char* GuideVideo = "guide/courseware_roleplay.mp4";

  GameType GetGameType() const override;         // CoursewareRolePlay
  std::string GetGuideVideo() const override;
  std::string GetGuideKey() const override;
};
