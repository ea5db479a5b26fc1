#pragma once
// Copies and conversions of camera-track waypoints, and their JSON form for
// authoring: one object per waypoint with "position" as vector text (five
// decimals), then "roll" (a number, left out when 0) and "tangent" (vector
// text, left out when it is the no-point marker of a smooth track).

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/DollyPath.h"

namespace QzPath {

class WaypointExtension {
 public:
  /// A new list of the same length holding copies of every waypoint.
  static std::vector<engine::TrackWaypoint> DeepClone(const std::vector<engine::TrackWaypoint>& waypoints);
  /// Smooth-track waypoints with the same positions and rolls; the tangents are dropped.
  static std::vector<engine::SmoothWaypoint> ToSmoothPathWaypoint(const std::vector<engine::TrackWaypoint>& waypoints);
  /// Track waypoints with the same positions and rolls and the no-point marker (three NaN) as tangent.
  static std::vector<engine::TrackWaypoint> ToPathWaypoint(const std::vector<engine::SmoothWaypoint>& smoothWaypoints);
  /// The JSON array described above, keys in that order.
  static nlohmann::ordered_json ToJsonData(const std::vector<engine::TrackWaypoint>& waypoints);
};

}  // namespace QzPath
