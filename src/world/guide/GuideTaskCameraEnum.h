#pragma once
// The keys of the camera guides: "c_0", "c_1", ...; t0 ... t4 are "c_0" ... "c_4".

#include "world/guide/GuideKeySequence.h"

class GuideTaskCameraEnum : public GuideKeySequence<GuideTaskCameraEnum> {
 public:
  static constexpr const char* kPrefix = "c_";
};
