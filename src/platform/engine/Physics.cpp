#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Layers.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {

// Kept by the colliders themselves, so a cast need not walk every component.
std::vector<BoxCollider*>& registry() {
  static std::vector<BoxCollider*> colliders;
  return colliders;
}

}  // namespace

BoxCollider::BoxCollider() { registry().push_back(this); }

BoxCollider::~BoxCollider() { std::erase(registry(), this); }

const std::vector<BoxCollider*>& BoxCollider::allColliders() { return registry(); }

Bounds BoxCollider::bounds() const { return transformBounds(m_box, transform().localToWorldMatrix()); }

bool BoxCollider::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit) const {
  // The ray is carried into the box's space, where the box is axis-aligned.
  // An affine map keeps the ray's parameter, so t stays a world distance.
  const glm::mat4 toWorld = transform().localToWorldMatrix();
  const glm::mat3 linear(toWorld);
  if (std::abs(glm::determinant(linear)) < 1e-12f) return false;   // flattened to nothing
  const glm::mat4 toLocal = glm::inverse(toWorld);
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0.0f));
  const glm::vec3 lo = m_box.min();
  const glm::vec3 hi = m_box.max();

  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;   // parallel and outside the slab
      continue;
    }
    float t0 = (lo[axis] - o[axis]) / d[axis];
    float t1 = (hi[axis] - o[axis]) / d[axis];
    float sign = -1.0f;   // entering through the low face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    leave = std::min(leave, t1);
  }
  if (enterAxis < 0 || enter > leave || enter < 0.0f || enter > maxDistance) return false;

  glm::vec3 localNormal(0.0f);
  localNormal[enterAxis] = enterSign;
  // Normals go through the inverse transpose so that scaled boxes keep them square to the face.
  glm::vec3 worldNormal = glm::transpose(glm::mat3(toLocal)) * localNormal;
  const float length = glm::length(worldNormal);
  hit.normal = length > 0.0f ? worldNormal / length : glm::vec3(0.0f, 1.0f, 0.0f);
  hit.point = origin + direction * enter;
  hit.distance = enter;
  hit.collider = const_cast<BoxCollider*>(this);
  return true;
}

std::unique_ptr<Component> BoxCollider::clone() const {
  auto copy = std::make_unique<BoxCollider>();
  copy->m_box = m_box;
  return copy;
}

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  const glm::vec3 unit = direction / length;
  RaycastHit best;
  bool found = false;
  for (BoxCollider* collider : registry()) {
    if (!collider->isActiveAndEnabled() || collider->isDestroying() || collider->sceneObject().isDestroying()) continue;
    if ((Layers::maskOf(collider->sceneObject().layer()) & layerMask) == 0) continue;
    RaycastHit candidate;
    // Only what lies nearer than the best so far can win; ties keep the earlier collider.
    const float reach = found ? best.distance : maxDistance;
    if (collider->raycast(origin, unit, reach, candidate) && (!found || candidate.distance < best.distance)) {
      best = candidate;
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

}  // namespace engine
