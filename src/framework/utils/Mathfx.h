#pragma once
// Mathfx: number helpers of the courseware behaviours.

class Mathfx {
 public:
  static float Clamp01(float a) { return a > 1.0f ? 1.0f : a > 0.0f ? a : 0.0f; }   // into 0..1; NaN gives 0
};
