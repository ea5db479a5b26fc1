#pragma once
// Colliders, ray casts and contacts, kinematic only: colliders are shapes
// that casts and moving bodies can meet; nothing pushes anything back.
//
// A BoxCollider keeps a box in its object's space; the object's world
// matrix carries it into the world, so a turned or scaled object has a
// turned or scaled box. Physics::raycast finds the nearest box entered by a
// ray: a ray that starts inside a box does not hit that box, and trigger
// boxes are not hit at all (they mark places, not surfaces).
//
// Rigidbodies (Rigidbody.h) move on a fixed step of game time. Each step
// sweeps every body's box (its point, when it has no collider) from where it
// was to where it goes and reports each box it meets along the way, nearest
// first, so a fast body cannot jump over a thin box. A pair's contact
// begins once and is reported again only after the two have separated.
// Reports go to every component of both objects: onTriggerEnter when
// either box is a trigger, onCollisionEnter otherwise (Component.h). A body
// without a collider is told alone: the box it met has no box to be told of.
// Bodies do not meet colliders of their own object or its descendants.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"

namespace engine {

class BoxCollider;
class Rigidbody;

/// The only collider shape there is; the contact hooks name it so.
using Collider = BoxCollider;

/// Where a ray cast hit.
struct RaycastHit {
  glm::vec3 point{0.0f};          // world point where the ray enters the box
  glm::vec3 normal{0.0f};         // world normal of the face entered (unit length)
  float distance = 0.0f;          // from the ray's origin to point
  BoxCollider* collider = nullptr;
};

/// What a receiver learns of a contact that began: the other side.
struct Collision {
  BoxCollider* collider = nullptr;    // the other object's collider
  Rigidbody* rigidbody = nullptr;     // the other object's body; null for a box that does not move
  glm::vec3 point{0.0f};              // world point where the two met, on the box that was met
  /// The other object (the collider's).
  SceneObject* sceneObject() const;
};

class BoxCollider : public Component {
 public:
  BoxCollider();
  ~BoxCollider() override;

  /// The box in the object's own space (centre and size).
  const Bounds& localBox() const { return m_box; }
  void setLocalBox(const Bounds& box) { m_box = box; }

  /// A trigger reports onTriggerEnter instead of onCollisionEnter, and ray casts pass through it.
  bool isTrigger() const { return m_isTrigger; }
  void setIsTrigger(bool trigger) { m_isTrigger = trigger; }

  /// The axis-aligned world box around the carried box.
  Bounds bounds() const;

  /// Where a world ray (unit `direction`) enters this box within maxDistance; false when it misses or starts inside.
  bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit) const;

  /// A copy with the same box and trigger flag.
  std::unique_ptr<Component> clone() const override;

  /// Every collider alive, in creation order.
  static const std::vector<BoxCollider*>& allColliders();

 private:
  Bounds m_box{glm::vec3(0.0f), glm::vec3(1.0f)};
  bool m_isTrigger = false;
};

class Physics {
 public:
  /// Seconds of game time per step of the bodies.
  static constexpr double fixedDeltaTime = 0.02;
  /// The acceleration of bodies that use gravity.
  static constexpr glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  /// One step of every body: forces, gravity, motion, then the contacts that began.
  /// The engine runs it from the frame loop; tests may call it directly.
  static void simulate(double seconds);
  /// Reports a contact of `self`'s object with `other`'s at `point` now, to
  /// both objects, as a sweep would; every call reports (no pairing).
  static void injectContact(BoxCollider& self, BoxCollider& other, glm::vec3 point);

  /// Casts a ray from `origin` along `direction` (any length but 0) for at
  /// most maxDistance; the nearest hit of an enabled collider of an active
  /// object whose layer is in layerMask (bit n for layer n) fills `hit`.
  /// False, with `hit` untouched, when nothing is hit.
  static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit);

 private:
  // Tells both sides that `self` (collider or, without one, body) met `other`.
  static void deliver(SceneObject& self, BoxCollider* selfCollider, Rigidbody* selfBody, BoxCollider& other,
                      glm::vec3 point);
};

}  // namespace engine
