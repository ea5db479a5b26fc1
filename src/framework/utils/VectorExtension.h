#pragma once
// VectorExtension: the text forms of vectors, written so that
// StringExtension reads them back, and the "no target point" marker.
//
//   ToStringf((1, 2), "f2")     "(1.00, 2.00)"
//   ToStringf((1, 2, 3), "f2")  "(1.00, 2.00,3.00)"   a space after the first comma only
//
// Numbers are written by NumberText::formatFloat with the caller's format.

#include <limits>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class VectorExtension {
 public:
  // Three NaN components: stored in a 3D-vector field to mean "no target point".
  static inline const glm::vec3 kNoPoint{std::numeric_limits<float>::quiet_NaN()};

  static std::string ToStringf(const glm::vec2& v, std::string_view format);   // "(x, y)"
  static std::string ToStringf(const glm::vec3& v, std::string_view format);   // "(x, y,z)"
  static bool IsKNoPoint(const glm::vec3& v);                                   // every component NaN
  static float DistanceProjectOnPlane(const glm::vec3& a, const glm::vec3& b);  // |a - (b.x, a.y, b.z)|: horizontal distance
};
