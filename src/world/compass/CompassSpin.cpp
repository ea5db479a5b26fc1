/*
 * Works out a spin from plain numbers, without any state.
 */
#include "world/compass/CompassSpin.h"

#include <cmath>

namespace CompassSpin {

int PickSector(const std::vector<int>& weights, int r) {
  // With cumulative weights 50, 70, 75, a draw of 49 gives sector 0, 50 gives sector 1 and 74
  // gives sector 2.
  for (std::size_t i = 0; i < weights.size(); ++i)
    if (weights[i] > r) return static_cast<int>(i);
  return 0;
}

float EndRotation(float start, int sector) {
  // From 90 to sector 2: 90 + 3600 - 90 - 90 = 3510, nine full turns and 270 degrees.
  return start + 3600.0f - std::fmod(start, 360.0f) - 45.0f * static_cast<float>(sector);
}

float Duration(float start, float end, int speed) { return (end - start) / static_cast<float>(speed); }

}  // namespace CompassSpin
