#pragma once
// CoursewareFollowReadMode: the child hears each line, then repeats it
// (GameType 15). The lines play their own audio; 0.3 s before a line's end
// (3 frames before its end frame) the clock stops and the line is handed to
// the child. A line shorter than that stops the clock before its own start.
// Resumed while the score is awaited, the next tick finds the same frame and
// hands the line over again.

#include <string>

#include "missions/modes/CoursewareGameMode.h"

class CoursewareFollowReadMode : public CoursewareGameMode {
 public:
  static constexpr const char* GuideKey = "CoursewareFollowRead";
  static constexpr const char* GuideVideo = "guide/courseware_follow_read.mov";
  static constexpr int TriggerLeadFrames = 3;    // frames before a line's end

  GameType GetGameType() const override { return GameType::CoursewareFollowRead; }
  std::string GetGuideVideo() const override { return GuideVideo; }
  std::string GetGuideKey() const override { return GuideKey; }

  void Init(CoursewareTimeline* timeline) override;   // the base's, then every line heard
  bool CheckLineStop() override;
};
