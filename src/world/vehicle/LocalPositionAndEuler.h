#pragma once
// A camera pose relative to the vehicle that carries the camera: where it
// sits and how it is turned, both in the vehicle's space. Authored on the
// vehicle in the content; the vehicle reads the poses and never changes them.

#include <glm/glm.hpp>

struct LocalPositionAndEuler {
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEulerAngles{0.0f};   // degrees, applied Z, then X, then Y
};
