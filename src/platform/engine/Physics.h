#pragma once
// Colliders and ray casts, kinematic only: colliders are shapes the casts
// can hit; nothing moves by itself, nothing collides with anything.
//
// A BoxCollider keeps a box in its object's space; the object's world
// matrix carries it into the world, so a turned or scaled object has a
// turned or scaled box. Physics::raycast finds the nearest box entered by a
// ray: a ray that starts inside a box does not hit that box.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"

namespace engine {

class BoxCollider;

/// Where a ray cast hit.
struct RaycastHit {
  glm::vec3 point{0.0f};          // world point where the ray enters the box
  glm::vec3 normal{0.0f};         // world normal of the face entered (unit length)
  float distance = 0.0f;          // from the ray's origin to point
  BoxCollider* collider = nullptr;
};

class BoxCollider : public Component {
 public:
  BoxCollider();
  ~BoxCollider() override;

  /// The box in the object's own space (centre and size).
  const Bounds& localBox() const { return m_box; }
  void setLocalBox(const Bounds& box) { m_box = box; }

  /// The axis-aligned world box around the carried box.
  Bounds bounds() const;

  /// Where a world ray (unit `direction`) enters this box within maxDistance; false when it misses or starts inside.
  bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit) const;

  /// A copy with the same box.
  std::unique_ptr<Component> clone() const override;

  /// Every collider alive, in creation order.
  static const std::vector<BoxCollider*>& allColliders();

 private:
  Bounds m_box{glm::vec3(0.0f), glm::vec3(1.0f)};
};

class Physics {
 public:
  /// Casts a ray from `origin` along `direction` (any length but 0) for at
  /// most maxDistance; the nearest hit of an enabled collider of an active
  /// object whose layer is in layerMask (bit n for layer n) fills `hit`.
  /// False, with `hit` untouched, when nothing is hit.
  static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit);
};

}  // namespace engine
