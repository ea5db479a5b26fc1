#pragma once
// A dolly track for virtual cameras: a polyline of waypoints in the space
// of its scene object, with the range of path positions that run along it
// (0 at the first waypoint, maxPosition() at the last), the time a camera
// takes to ride it, and the camera orientation authored with it. Paths are
// found by the name of their object among those of the loaded scenes.
//
// A path position maps linearly onto the waypoints: position p stands at
// p / maxPosition of the way through the waypoint index range, each
// segment taking an equal share. Positions outside [0, maxPosition] are
// clamped.

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

/// A waypoint of a camera track as authored with the track's tangents; the
/// game converts between these and keeps them, DollyPath takes plain points.
struct TrackWaypoint {
  glm::vec3 position{0.0f};
  glm::vec3 tangent{0.0f};
  float roll = 0.0f;   // degrees about the track's direction
};

/// A waypoint of a smooth track, whose tangents follow from its neighbours.
struct SmoothWaypoint {
  glm::vec3 position{0.0f};
  float roll = 0.0f;   // degrees about the track's direction
};

class DollyPath : public Component {
 public:
  DollyPath();
  ~DollyPath() override;

  /// The live paths whose object is named `name`, in creation order; the first or null.
  static DollyPath* find(std::string_view name);

  const std::vector<glm::vec3>& waypoints() const { return m_waypoints; }
  void setWaypoints(std::vector<glm::vec3> points) { m_waypoints = std::move(points); }
  /// The largest path position; negative values read as 0.
  float maxPosition() const { return m_maxPosition; }
  void setMaxPosition(float position) { m_maxPosition = position > 0 ? position : 0; }
  /// Seconds a camera takes from position 0 to maxPosition().
  float duration() const { return m_duration; }
  void setDuration(float seconds) { m_duration = seconds; }
  /// Euler angles in degrees for a camera that rides this path.
  glm::vec3 orientation() const { return m_orientation; }
  void setOrientation(glm::vec3 degrees) { m_orientation = degrees; }

  /// `position` limited to [0, maxPosition()].
  float clampPosition(float position) const;
  /// The world point at a path position (clamped); the object's own position without waypoints.
  glm::vec3 evaluatePosition(float position) const;

  std::unique_ptr<Component> clone() const override;

 private:
  std::vector<glm::vec3> m_waypoints;
  float m_maxPosition = 0;
  float m_duration = 0;
  glm::vec3 m_orientation{0.0f};
};

}  // namespace engine
