#pragma once
// The base of the camera behaviours (fixed, pose, path, track, follow).
// Their collection rule and the five classes come with the camera family;
// the timeline reads a pose from the first (or last) of them after loading.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "courseware/CoursewareBehavior.h"

class CameraBehavior : public CoursewareBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;

  /// The camera position this behaviour stands for.
  virtual glm::vec3 GetPosition() const = 0;
  /// The camera rotation this behaviour stands for.
  virtual glm::quat GetRotation() const = 0;

  int Priority = 10;   // "priority"
};
