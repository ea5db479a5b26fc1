#pragma once
// A camera glide between two poses relative to the vehicle (the opening
// view of a course: from `start` to `end` over `duration` seconds).

#include "world/vehicle/LocalPositionAndEuler.h"

struct LocalPositionAndEulerTween {
  LocalPositionAndEuler start;
  LocalPositionAndEuler end;
  float duration = 0.0f;   // seconds of game time
};
