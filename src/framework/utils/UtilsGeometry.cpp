/*
 * Walks the scene tree to find nodes or set layers, overwrites chosen transform components, and
 * computes headings, turns, speeds and segment crossings. The component setters all run through
 * one template that reads a vector, changes one or two entries and writes it back, and both
 * heading overloads share one arccosine helper. No state is kept here between calls.
 */
#include "framework/utils/UtilsGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/PoseMath.h"

namespace Utils {

engine::Transform* SearchNode(engine::Transform* trans, std::string_view goName) {
  if (!trans) return nullptr;
  // The lookup at this level comes before the descent, so a direct hit wins over a deeper node of
  // the same name in an earlier child's subtree.
  if (engine::Transform* direct = trans->find(goName)) return direct;
  for (engine::Transform* child : trans->children()) {
    // The descent passes over an object being destroyed together with its whole subtree.
    if (child->sceneObject().isDestroying()) continue;
    if (engine::Transform* hit = SearchNode(child, goName)) return hit;
  }
  return nullptr;
}

void ErgodicLayer(engine::SceneObject& go, int layer) { ErgodicLayer(go.transform(), layer); }

void ErgodicLayer(engine::Transform& trans, int layer) {
  for (engine::Transform* child : trans.children()) {
    child->sceneObject().setLayer(layer);
    ErgodicLayer(*child, layer);
  }
}

namespace {

// Indices 0, 1 and 2 are x, y and z; b = -1 means only one component changes. The getter and
// setter must belong to the same space, or world values would be stored as local ones. XZ(t, 7, 9)
// on a world position (1, 2, 3) writes (7, 2, 9).
template <class Get, class Set>
void setParts(engine::Transform& t, Get get, Set set, int a, float va, int b = -1, float vb = 0) {
  glm::vec3 v = (t.*get)();
  v[a] = va;
  if (b >= 0) v[b] = vb;
  (t.*set)(v);
}

constexpr auto kGetLocal = &engine::Transform::localPosition;
constexpr auto kSetLocal = &engine::Transform::setLocalPosition;
constexpr auto kGetWorld = &engine::Transform::position;
constexpr auto kSetWorld = &engine::Transform::setPosition;
constexpr auto kGetScale = &engine::Transform::localScale;
constexpr auto kSetScale = &engine::Transform::setLocalScale;

}  // namespace

void LocalXY(engine::Transform& t, float x, float y) { setParts(t, kGetLocal, kSetLocal, 0, x, 1, y); }
void LocalXZ(engine::Transform& t, float x, float z) { setParts(t, kGetLocal, kSetLocal, 0, x, 2, z); }
void LocalYZ(engine::Transform& t, float y, float z) { setParts(t, kGetLocal, kSetLocal, 1, y, 2, z); }
void LocalX(engine::Transform& t, float x) { setParts(t, kGetLocal, kSetLocal, 0, x); }
void LocalY(engine::Transform& t, float y) { setParts(t, kGetLocal, kSetLocal, 1, y); }
void LocalZ(engine::Transform& t, float z) { setParts(t, kGetLocal, kSetLocal, 2, z); }
void XY(engine::Transform& t, float x, float y) { setParts(t, kGetWorld, kSetWorld, 0, x, 1, y); }
void XZ(engine::Transform& t, float x, float z) { setParts(t, kGetWorld, kSetWorld, 0, x, 2, z); }
void YZ(engine::Transform& t, float y, float z) { setParts(t, kGetWorld, kSetWorld, 1, y, 2, z); }
void X(engine::Transform& t, float x) { setParts(t, kGetWorld, kSetWorld, 0, x); }
void Y(engine::Transform& t, float y) { setParts(t, kGetWorld, kSetWorld, 1, y); }
void Z(engine::Transform& t, float z) { setParts(t, kGetWorld, kSetWorld, 2, z); }
void ScaleXY(engine::Transform& t, float x, float y) { setParts(t, kGetScale, kSetScale, 0, x, 1, y); }
void ScaleXZ(engine::Transform& t, float x, float z) { setParts(t, kGetScale, kSetScale, 0, x, 2, z); }
void ScaleYZ(engine::Transform& t, float y, float z) { setParts(t, kGetScale, kSetScale, 1, y, 2, z); }
void ScaleX(engine::Transform& t, float x) { setParts(t, kGetScale, kSetScale, 0, x); }
void ScaleY(engine::Transform& t, float y) { setParts(t, kGetScale, kSetScale, 1, y); }
void ScaleZ(engine::Transform& t, float z) { setParts(t, kGetScale, kSetScale, 2, z); }

namespace {

// The arccosine only covers 0 to 180, so the sign of dy picks the half plane: (0, 2) gives 90 and
// (0, -2) gives -90. For (0, 0) the division yields NaN, which passes through unchanged.
float headingDegrees(float dx, float dy) {
  const float a = glm::degrees(std::acos(dx / std::sqrt(dx * dx + dy * dy)));
  return dy < 0 ? -a : a;
}

}  // namespace

float PointToDegree(const glm::vec3& from_, const glm::vec3& to_) {
  return headingDegrees(from_.x - to_.x, from_.z - to_.z);
}

float PointToDegree(const glm::vec2& from, const glm::vec2& to) { return headingDegrees(from.x - to.x, from.y - to.y); }

glm::vec2 AxisYAround(const glm::vec2& pos, float angle, float r) {
  return {pos.x + std::cos(angle) * r, pos.y + std::sin(angle) * r};
}

glm::vec3 V3RotateAround(const glm::vec3& origin, const glm::vec3& point, const glm::vec3& axis, float angle) {
  // The offset from the pivot is turned, then the pivot is added back: (2, 0, 0) about (1, 0, 0)
  // by 180 degrees around Y has offset (1, 0, 0), which becomes (-1, 0, 0) and lands on the
  // origin.
  return point + engine::angleAxis(angle, axis) * (origin - point);
}

glm::vec3 RotateAxisY(const engine::Transform& transform, float AxisY) {
  // The combined turn is applied to the zero vector, as callers expect.
  return (engine::angleAxis(AxisY, engine::kUp) * transform.rotation()) * glm::vec3(0.0f);
}

float distanceToSpeed(const glm::vec3& _from, const glm::vec3& _to, float gap, float min) {
  const float speed = glm::distance(_from, _to) / gap;
  // A gap of 0 would give an endless or undefined speed: keep the minimum.
  if (!std::isfinite(speed)) return min;
  return std::max(min, speed);
}

std::vector<glm::vec3> LinerAverage(const glm::vec3& _current, const glm::vec3& _taget, float _count) {
  // A count that is no finite number counts as 1, so the list stays finite.
  const float n = std::isfinite(_count) ? std::max(_count, 1.0f) : 1.0f;
  std::vector<glm::vec3> out;
  const glm::vec3 step = _taget - _current;
  // From 0 to 8 with a count of 4 this gives 0, 2, 4, 6. A fractional count of 2.5 gives three
  // points, at 0, 0.4 and 0.8 of the way.
  for (float i = 0; i < n; i += 1.0f) out.push_back(_current + step * (i / n));
  return out;
}

bool LineSegmentsIntersection(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3, const glm::vec2& p4,
                              glm::vec2& intersection) {
  // Cleared before the end points are read, so `intersection` must not be the same variable as one
  // of them.
  intersection = glm::vec2(0.0f);
  const glm::vec2 a = p2 - p1;
  const glm::vec2 b = p4 - p3;
  const float d = a.x * b.y - a.y * b.x;
  // A zero cross product means parallel lines or a segment of no length; overlapping collinear
  // segments therefore also answer false.
  if (d == 0.0f) return false;
  const float u = (a.y * (p3.x - p1.x) - a.x * (p3.y - p1.y)) / d;
  if (u < 0.0f || u > 1.0f) return false;
  const float t = ((p3.x - p1.x) * b.y - (p3.y - p1.y) * b.x) / d;
  if (t < 0.0f || t > 1.0f) return false;
  // u is the position along p3-p4 and t along p1-p2, end points included. For (0,0)-(4,0) and
  // (1,-1)-(1,3), d is 16, u and t are both 0.25, and the point is (1, 0).
  intersection = p1 + a * t;
  return true;
}

}  // namespace Utils
