#include "world/spawn/SimpleArea.h"

#include "framework/utils/UtilsText.h"

namespace {

// A fraction in [0, 1] with both ends reachable: a half-open draw could
// never put a monster on the area's far faces. 65536 steps over a box's
// width is finer than anything a roaming monster shows.
constexpr int kSteps = 1 << 16;

float closedFraction() { return static_cast<float>(Utils::getRandom(0, kSteps + 1)) / static_cast<float>(kSteps); }

float between(float extent) { return -extent + 2.0f * extent * closedFraction(); }

}  // namespace

SimpleArea::SimpleArea(glm::vec3 center, glm::vec3 extents, glm::quat rotation, int relativePriority, int maxCount)
    : m_center(center),
      m_rotation(rotation),
      m_extents(extents),
      m_priority(relativePriority + highestPriority),
      m_maxCount(maxCount) {}

glm::vec3 SimpleArea::randomExtents() const {
  const float x = between(m_extents.x);
  const float y = between(m_extents.y);
  const float z = between(m_extents.z);
  return {x, y, z};
}

glm::vec3 SimpleArea::RandomPosition() const { return m_center + m_rotation * randomExtents(); }
