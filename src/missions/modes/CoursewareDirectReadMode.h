#pragma once
// CoursewareDirectReadMode: the child reads each line alone (GameType 16).
// The lines stay silent (their subtitles still show); 0.3 s into a line
// (3 frames after its start) the clock stops and the line is handed to the
// child. Resumed while its score is still awaited, the line plays on to its
// end frame and the clock stops there, without a second hand-over.

#include <string>

#include "missions/modes/CoursewareGameMode.h"

class CoursewareDirectReadMode : public CoursewareGameMode {
 public:
  static constexpr const char* GuideKey = "CoursewareDirectRead";
  static constexpr const char* GuideVideo = "guide/courseware_direct_read.mp4";
  static constexpr int TriggerDelayFrames = 3;   // frames after a line's start

  bool lineTriggered = false;                    // the current line was handed over; its score is awaited

  GameType GetGameType() const override { return GameType::CoursewareDirectRead; }
  std::string GetGuideVideo() const override { return GuideVideo; }
  std::string GetGuideKey() const override { return GuideKey; }

  void Init(CoursewareTimeline* timeline) override;   // the base's, then every line muted
  bool CheckLineStop() override;

 protected:
  void NextTurn() override;                            // the base's, then the next line is not handed over yet
};
