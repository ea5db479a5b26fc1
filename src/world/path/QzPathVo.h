#pragma once
// A baked road from the content packages: its vertices with their places
// along the road, the key points where the vehicle stops, and the geometric
// questions the followers and the missions ask of it (point and rotation at
// a distance, closest place to a world point, road distance to the next key
// point). One road is shared by every follower on it and never changed.
//
// Data asset form (the first data asset of class "QzPathVo" in a road's
// package): {"isClosedLoop": bool, "length": number, "points": [vertex, ...]}
// with each vertex {"position", "tangent", "normal": [x, y, z],
// "isKeyPoint": bool, "time": number, "cumulativeLengthAtEachVertex": number,
// "spawnPositions", "spawnEulerAngles": [[x, y, z], ...]}. Missing keys and
// nulls keep the defaults; a value of the wrong shape fails the read.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "world/path/EndOfPathInstruction.h"
#include "world/path/TimeOnPathData.h"
#include "world/path/WayPoint.h"

namespace engine {
class ContentPackage;
}

namespace QzPath {

class QzPathVo {
 public:
  bool isClosedLoop = false;    // the last vertex joins the first
  float length = 0.0f;          // total road length
  std::vector<WayPoint> points;

  /// Reads the data asset form above; throws ValueFormatError for a value of the wrong shape.
  static QzPathVo FromJson(const nlohmann::json& value);
  /// The first data asset of class "QzPathVo" in the package; null (logged) when there is none or it is damaged.
  static std::shared_ptr<QzPathVo> FromPackage(const engine::ContentPackage& package);

  int NumPoints() const { return static_cast<int>(points.size()); }

  /// The road point at fraction t of the length (the origin for a road without vertices).
  glm::vec3 GetPositionAtTime(float t, EndOfPathInstruction instruction = EndOfPathInstruction::Loop) const;
  /// The road rotation at fraction t: forward along the blended tangent, up towards the blended normal.
  glm::quat GetRotation(float t, EndOfPathInstruction instruction = EndOfPathInstruction::Loop) const;
  /// GetPositionAtTime(dst / length).
  glm::vec3 GetPointAtDistance(float dst, EndOfPathInstruction instruction = EndOfPathInstruction::Loop) const;
  /// GetRotation(dst / length).
  glm::quat GetRotationAtDistance(float dst, EndOfPathInstruction instruction = EndOfPathInstruction::Loop) const;
  /// Euler angles (degrees, 0..360) of GetRotation(dst / length).
  glm::vec3 GetEulerAnglesAtDistance(float dst, EndOfPathInstruction instruction = EndOfPathInstruction::Loop) const;
  /// The two vertices around fraction t and the share between them; a fraction that is not finite reads as 0.
  TimeOnPathData CalculatePercentOnPathData(float t, EndOfPathInstruction instruction) const;
  /// The segment closest to a world point (the first of equally close ones); a zero-length segment gives share 0.
  TimeOnPathData CalculateClosestPointOnPathData(const glm::vec3& worldPoint) const;
  /// The point of segment a-b closest to p; a for a zero-length segment.
  static glm::vec3 ClosestPointOnLineSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
  /// Road distance from the world point to the next key point more than minMoveDistance ahead, and that key
  /// point (pointing into `points`); 0 and null, logged, when the road has no key point or a lap adds no length.
  float GetMoveDistanceToNextKeyPoint(const glm::vec3& worldPoint, float minMoveDistance,
                                      const WayPoint*& targetWayPoint) const;
  /// One of the key points, each as likely (drawn from Utils' shared generator); null when there is none.
  const WayPoint* RandomKeyPoint() const;
};

}  // namespace QzPath
