#pragma once
// Utils: see Utils.h. This part: scene-object lookups and layers, setters
// of single transform components, and small vector and angle computations.
// Angles are in degrees except AxisYAround's, which takes radians. None of
// these logs; degenerate input gives the results documented per function.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Utils {

/// The engine's direct lookup of `goName` under `trans` (a "/" path
/// descends), else SearchNode on each child in order; never `trans` itself;
/// null when none (also for a null `trans`).
engine::Transform* SearchNode(engine::Transform* trans, std::string_view goName);
/// The component of type T of the object SearchNode finds; null when none.
template <class T>
T* SearchNode(engine::Transform* trans, std::string_view goName) {
  engine::Transform* found = SearchNode(trans, goName);
  return found ? found->sceneObject().getComponent<T>() : nullptr;
}

/// Sets `layer` on every descendant, recursively; the object itself keeps its layer.
void ErgodicLayer(engine::SceneObject& go, int layer);
void ErgodicLayer(engine::Transform& trans, int layer);

// Each sets the named components of the local position, the world
// position or the local scale and keeps the others.
void LocalXY(engine::Transform& t, float x, float y);
void LocalXZ(engine::Transform& t, float x, float z);
void LocalYZ(engine::Transform& t, float y, float z);
void LocalX(engine::Transform& t, float x);
void LocalY(engine::Transform& t, float y);
void LocalZ(engine::Transform& t, float z);
void XY(engine::Transform& t, float x, float y);
void XZ(engine::Transform& t, float x, float z);
void YZ(engine::Transform& t, float y, float z);
void X(engine::Transform& t, float x);
void Y(engine::Transform& t, float y);
void Z(engine::Transform& t, float z);
void ScaleXY(engine::Transform& t, float x, float y);
void ScaleXZ(engine::Transform& t, float x, float z);
void ScaleYZ(engine::Transform& t, float y, float z);
void ScaleX(engine::Transform& t, float x);
void ScaleY(engine::Transform& t, float y);
void ScaleZ(engine::Transform& t, float z);

/// Heading of from_ seen from to_ in the XZ plane: arccos(dx / |(dx, dz)|)
/// in degrees, negative when dz < 0 (d = from_ - to_); NaN for equal points.
float PointToDegree(const glm::vec3& from_, const glm::vec3& to_);
/// The same in the XY plane of 2D points.
float PointToDegree(const glm::vec2& from, const glm::vec2& to);
/// (pos.x + cos(angle) r, pos.y + sin(angle) r), angle in radians.
glm::vec2 AxisYAround(const glm::vec2& pos, float angle, float r);
/// `origin` turned by `angle` degrees about `axis` through the pivot `point`.
glm::vec3 V3RotateAround(const glm::vec3& origin, const glm::vec3& point, const glm::vec3& axis, float angle);
/// The turn by AxisY degrees about Y, combined with the transform's
/// rotation, applied to the zero vector: always (0, 0, 0).
glm::vec3 RotateAxisY(const engine::Transform& transform, float AxisY);
/// max(min, distance(_from, _to) / gap).
float distanceToSpeed(const glm::vec3& _from, const glm::vec3& _to, float gap, float min);
/// With n = max(_count, 1): _current + (_taget - _current) i / n for
/// i = 0, 1, ... while i < n; the target is not included.
std::vector<glm::vec3> LinerAverage(const glm::vec3& _current, const glm::vec3& _taget, float _count);
/// Whether segments p1-p2 and p3-p4 meet; `intersection` is (0, 0) unless they do.
bool LineSegmentsIntersection(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3, const glm::vec2& p4,
                              glm::vec2& intersection);

}  // namespace Utils
