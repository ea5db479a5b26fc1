/*
 * Converts waypoint lists between the track and smooth forms and writes track waypoints as JSON.
 * Each conversion returns a new list in the same order and leaves its input alone. ToPathWaypoint
 * marks the tangent as absent, and ToJsonData leaves out a tangent marked that way.
 */
#include "world/path/WaypointExtension.h"

#include <cmath>

#include "framework/utils/VectorExtension.h"

namespace QzPath {

std::vector<engine::TrackWaypoint> WaypointExtension::DeepClone(const std::vector<engine::TrackWaypoint>& waypoints) {
  return std::vector<engine::TrackWaypoint>(waypoints.begin(), waypoints.end());
}

std::vector<engine::SmoothWaypoint> WaypointExtension::ToSmoothPathWaypoint(
    const std::vector<engine::TrackWaypoint>& waypoints) {
  std::vector<engine::SmoothWaypoint> out;
  out.reserve(waypoints.size());
  // The tangent is dropped here, so a trip to the smooth form and back does not restore it.
  for (const auto& w : waypoints) out.push_back({w.position, w.roll});
  return out;
}

std::vector<engine::TrackWaypoint> WaypointExtension::ToPathWaypoint(
    const std::vector<engine::SmoothWaypoint>& smoothWaypoints) {
  std::vector<engine::TrackWaypoint> out;
  out.reserve(smoothWaypoints.size());
  for (const auto& w : smoothWaypoints) out.push_back({w.position, VectorExtension::kNoPoint, w.roll});
  return out;
}

nlohmann::ordered_json WaypointExtension::ToJsonData(const std::vector<engine::TrackWaypoint>& waypoints) {
  // Starting from an array makes an empty list come out as [] rather than null.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& w : waypoints) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    // The ordered object keeps the keys in the order they are added: position, roll, tangent.
    item["position"] = VectorExtension::ToStringf(w.position, "f5");
    // The roll goes out as the double the float widens to, digits and all.
    if (w.roll != 0.0f) item["roll"] = static_cast<double>(w.roll);
    // A smooth track's tangent is the no-point marker; only its x is looked at.
    if (!std::isnan(w.tangent.x)) item["tangent"] = VectorExtension::ToStringf(w.tangent, "f5");
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace QzPath
