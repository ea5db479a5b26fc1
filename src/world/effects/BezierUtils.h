#pragma once
// The curve of the coin and diamond flights (and of any Bezier line drawn
// between two points): a quadratic Bezier curve through a start, one bend
// point and an end. The name says "cubic" for historical reasons; callers
// know it by that name, so it stays, but the curve has three control points.
//
//   glm::vec2 p = BezierUtils::CalculateCubicBezierPoint(t, start, bend, end);

#include <glm/vec2.hpp>

class BezierUtils {
 public:
  /// (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2: p0 at t = 0, p2 at t = 1, pulled towards p1 in between.
  static glm::vec2 CalculateCubicBezierPoint(float t, glm::vec2 p0, glm::vec2 p1, glm::vec2 p2) {
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * t * u * p1 + t * t * p2;
  }
};
