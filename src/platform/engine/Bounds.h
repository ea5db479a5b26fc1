#pragma once
// An axis-aligned box: a centre and the half-size along each axis. The
// empty box is all zero.

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};   // half of size

  Bounds() = default;
  Bounds(glm::vec3 c, glm::vec3 size) : center(c), extents(size * 0.5f) {}

  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  void setMinMax(glm::vec3 lo, glm::vec3 hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  /// Grows to enclose `other` as well.
  void encapsulate(const Bounds& other) { setMinMax(glm::min(min(), other.min()), glm::max(max(), other.max())); }
  void encapsulate(glm::vec3 point) { setMinMax(glm::min(min(), point), glm::max(max(), point)); }
  bool contains(glm::vec3 p) const { return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max())); }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
