#pragma once
// The city view's command: the group's member that outlives the window, so
// the chosen grade is kept before the first opening and after a close.

#include "world/city/CityLiveProxy.h"

class CoursewareDocument;

class CityLiveCmd : public CityLiveProxy {
 public:
  CityLiveCmd() : CityLiveProxy(false) {}
  static CityLiveCmd& inst();                          // made on first use

  void SetGrade(int index);                            // keeps the grade, the window redraws in the next frame
  int GetGradeIndex() { return model()->selectGrade; } // the grade last set, 0 at first
  // The city has no lessons of its own yet: there is never a courseware to play.
  const CoursewareDocument* getCourseware() const { return nullptr; }
  void execute() { refresh(); }                        // the window redraws in the next frame
};
