#pragma once
// One vertex of a baked road: where it is, which way the road runs and
// which way is up there, how far along the road it lies, and, for the
// places where the vehicle stops for a game, where the monsters met there
// stand. Plain data read from the content packages and never changed after.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace QzPath {

struct WayPoint {
  glm::vec3 position{0.0f};                      // world space
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};           // the road's forward direction here
  glm::vec3 normal{0.0f, 1.0f, 0.0f};            // the road's up direction here
  bool isKeyPoint = false;                       // a stopping place
  float time = 0.0f;                             // place along the road as a fraction of its length
  float cumulativeLengthAtEachVertex = 0.0f;     // road length from the first vertex to this one
  std::vector<glm::vec3> spawnPositions;         // monster places of a key point
  std::vector<glm::vec3> spawnEulerAngles;       // one angle triple (degrees) per spawn position

  /// Forward along `tangent`, up towards `normal`.
  glm::quat rotation() const;
};

}  // namespace QzPath
