#pragma once
// The keys of the coach-mark steps: "0", "1", ...; t0 ... t4 are "0" ... "4".

#include "world/guide/GuideKeySequence.h"

class GuideTaskEnum : public GuideKeySequence<GuideTaskEnum> {
 public:
  static constexpr const char* kPrefix = "";
};
