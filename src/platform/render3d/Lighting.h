#pragma once
// The scene's one light: a fixed white directional light from above, in
// front of and left of the usual view (cameras look along +Z), plus the
// scene's ambient light. Lighting is two-sided: content comes with either
// winding and no faces are culled, so a face is lit the same from both sides.

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace render3d {

/// The direction the light travels in world space (down, into the view, to the right).
inline glm::vec3 lightDirection() { return glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)); }

/// A lit surface's colour: base x (ambient + the light's share on a face with this unit normal), each channel capped at 1.
inline glm::vec3 shadeLit(glm::vec3 base, glm::vec3 normal, glm::vec3 ambient) {
  const float diffuse = std::abs(glm::dot(glm::normalize(normal), -lightDirection()));
  return glm::min(base * (ambient + glm::vec3(diffuse)), glm::vec3(1.0f));
}

}  // namespace render3d
