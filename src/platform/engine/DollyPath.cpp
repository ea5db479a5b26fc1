/*
 * Interpolates between waypoints in the object's local space and turns the result into a world
 * point. Paths enter a shared list on construction and leave it on destruction, and find()
 * searches that list by object name.
 */
#include "platform/engine/DollyPath.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// Kept by the paths themselves, so a lookup by name need not walk every component.
std::vector<DollyPath*>& registry() {
  static std::vector<DollyPath*> paths;
  return paths;
}

}  // namespace

DollyPath::DollyPath() { registry().push_back(this); }

DollyPath::~DollyPath() { std::erase(registry(), this); }

DollyPath* DollyPath::find(std::string_view name) {
  for (DollyPath* path : registry())
    if (!path->isDestroying() && path->name() == name && !path->sceneObject().isDestroying()) return path;
  return nullptr;
}

float DollyPath::clampPosition(float position) const {
  if (!(position > 0)) return 0;   // also NaN
  return std::min(position, m_maxPosition);
}

glm::vec3 DollyPath::evaluatePosition(float position) const {
  const Transform& t = transform();
  if (m_waypoints.empty()) return t.position();
  // Leaves early because the code below needs at least one segment and divides by m_maxPosition.
  if (m_waypoints.size() == 1 || m_maxPosition <= 0) return t.transformPoint(m_waypoints.front());
  const float segments = static_cast<float>(m_waypoints.size() - 1);
  const float along = clampPosition(position) / m_maxPosition * segments;
  // With 4 waypoints and a maximum of 6, position 3 gives along 1.5: segment 1, halfway. Position
  // 6 gives 3, held to segment 2 with f = 1, so index + 1 stays in range.
  const auto index = std::min(static_cast<std::size_t>(std::floor(along)), m_waypoints.size() - 2);
  const float f = along - static_cast<float>(index);
  const glm::vec3 local = m_waypoints[index] + (m_waypoints[index + 1] - m_waypoints[index]) * f;
  return t.transformPoint(local);
}

std::unique_ptr<Component> DollyPath::clone() const {
  // The constructor also registers the copy for find().
  auto copy = std::make_unique<DollyPath>();
  copy->m_waypoints = m_waypoints;
  copy->m_maxPosition = m_maxPosition;
  copy->m_duration = m_duration;
  copy->m_orientation = m_orientation;
  return copy;
}

}  // namespace engine
