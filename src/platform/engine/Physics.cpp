#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {

// Kept by the colliders themselves, so a cast need not walk every component.
std::vector<BoxCollider*>& registry() {
  static std::vector<BoxCollider*> colliders;
  return colliders;
}

bool takesPart(const Component& c) {
  return c.isActiveAndEnabled() && !c.isDestroying() && !c.sceneObject().isDestroying();
}

// The pairs in contact after the last step: the body's side (its collider,
// or the body itself when it has none) and the box it met. Ids never
// resolve again once their object is gone, so stale pairs cannot match.
struct Pair {
  core::ObjectId self;
  core::ObjectId other;
  bool operator==(const Pair& p) const {
    return (self == p.self && other == p.other) || (self == p.other && other == p.self);
  }
};

std::vector<Pair>& contacts() {
  static std::vector<Pair> pairs;
  static bool registered = false;
  core::registerResetOnce(registered, [] { pairs.clear(); });
  return pairs;
}

// One contact that began, told once the step's motion is done.
struct Report {
  core::WeakRef<SceneObject> selfObject;
  core::WeakRef<BoxCollider> selfCollider;   // unset for a body that sweeps as a point
  core::WeakRef<Rigidbody> selfBody;
  core::WeakRef<BoxCollider> other;
  glm::vec3 point{0.0f};
};

// The first parameter in [0, 1] at which a point moving from `from` by
// `delta` comes within `halfSize` (world axes) of the collider's carried
// box, found in the box's own frame so that a turned box is met as turned.
// The moving box is taken as the box around it in that frame. False when
// the segment stays clear; `point` is where they meet, on the collider's box.
bool sweep(const BoxCollider& collider, glm::vec3 from, glm::vec3 delta, glm::vec3 halfSize, float& enter,
           glm::vec3& point) {
  const glm::mat4 toWorld = collider.transform().localToWorldMatrix();
  if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return false;   // flattened to nothing
  const glm::mat4 toLocal = glm::inverse(toWorld);
  const glm::mat3 linear(toLocal);
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(from, 1.0f));
  const glm::vec3 d = linear * delta;
  glm::vec3 grow(0.0f);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) grow[row] += std::abs(linear[col][row]) * halfSize[col];
  const glm::vec3 lo = collider.localBox().min() - grow;
  const glm::vec3 hi = collider.localBox().max() + grow;

  float t0 = 0.0f;
  float t1 = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;   // parallel and outside the slab
      continue;
    }
    float a = (lo[axis] - o[axis]) / d[axis];
    float b = (hi[axis] - o[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  enter = t0;
  const glm::vec3 at = glm::clamp(o + d * t0, collider.localBox().min(), collider.localBox().max());
  point = glm::vec3(toWorld * glm::vec4(at, 1.0f));
  return true;
}

// Calls `hook` on every live component of `object`; what escapes is logged.
template <class Hook>
void tellComponents(SceneObject& object, const char* what, Hook hook) {
  core::WeakRef<SceneObject> ref(&object);
  std::vector<core::WeakRef<Component>> components;
  for (Component* c : object.getComponents<Component>()) components.emplace_back(c);
  for (auto& weak : components) {
    if (!ref.get()) return;
    Component* c = weak.get();
    if (!c || c->isDestroying()) continue;
    try {
      hook(*c);
    } catch (const std::exception& e) {
      core::Log::error(core::format("[Physics] {0} of {1} failed: {2}", what, core::dynamicTypeName(*c), e.what()));
    } catch (...) {
      core::Log::error(core::format("[Physics] {0} of {1} failed: unknown error", what, core::dynamicTypeName(*c)));
    }
  }
}

Rigidbody* bodyOf(SceneObject& object) {
  Rigidbody* body = object.getComponent<Rigidbody>();
  return body && !body->isDestroying() ? body : nullptr;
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
  copy->m_isTrigger = m_isTrigger;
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
    if (collider->isTrigger()) continue;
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

SceneObject* Collision::sceneObject() const {
  if (collider) return &collider->sceneObject();
  if (rigidbody) return &rigidbody->sceneObject();
  return nullptr;
}

void Physics::deliver(SceneObject& self, BoxCollider* selfCollider, Rigidbody* selfBody, BoxCollider& other,
                      glm::vec3 point) {
  const bool trigger = other.isTrigger() || (selfCollider && selfCollider->isTrigger());
  core::WeakRef<BoxCollider> otherRef(&other);
  core::WeakRef<BoxCollider> selfColliderRef(selfCollider);
  core::WeakRef<Rigidbody> selfBodyRef(selfBody);
  core::WeakRef<SceneObject> otherObject(&other.sceneObject());
  // The body's side hears of the box it met ...
  if (trigger) {
    tellComponents(self, "onTriggerEnter", [&otherRef](Component& c) {
      if (BoxCollider* o = otherRef.get()) c.onTriggerEnter(*o);
    });
  } else {
    Collision collision{&other, bodyOf(other.sceneObject()), point};
    tellComponents(self, "onCollisionEnter", [&](Component& c) {
      collision.collider = otherRef.get();
      if (collision.collider) c.onCollisionEnter(collision);
    });
  }
  // ... and the box's side of the body's collider; a body that has none has nothing to show.
  SceneObject* o = otherObject.get();
  if (!selfCollider || !o || o->isDestroying()) return;
  if (trigger) {
    tellComponents(*o, "onTriggerEnter", [&selfColliderRef](Component& c) {
      if (BoxCollider* s = selfColliderRef.get()) c.onTriggerEnter(*s);
    });
  } else {
    Collision collision{selfCollider, selfBodyRef.get(), point};
    tellComponents(*o, "onCollisionEnter", [&](Component& c) {
      collision.collider = selfColliderRef.get();
      collision.rigidbody = selfBodyRef.get();
      if (collision.collider) c.onCollisionEnter(collision);
    });
  }
}

void Physics::simulate(double seconds) {
  const float dt = static_cast<float>(seconds);
  if (!(dt > 0.0f)) return;
  std::vector<Pair>& touching = contacts();
  std::vector<Pair> now;
  std::vector<Report> reports;

  std::vector<core::WeakRef<Rigidbody>> bodies(Rigidbody::allBodies().begin(), Rigidbody::allBodies().end());
  for (auto& ref : bodies) {
    Rigidbody* body = ref.get();
    if (!body || !takesPart(*body)) continue;
    SceneObject& object = body->sceneObject();
    body->m_velocity += body->m_force * (dt / body->m_mass) + body->m_impulse / body->m_mass;
    if (body->m_useGravity) body->m_velocity += gravity * dt;
    body->m_force = glm::vec3(0.0f);
    body->m_impulse = glm::vec3(0.0f);

    // The body's shape: its first working collider, else its position as a point.
    BoxCollider* own = nullptr;
    for (BoxCollider* c : object.getComponents<BoxCollider>())
      if (takesPart(*c)) {
        own = c;
        break;
      }
    const glm::vec3 start = object.transform().position();
    const glm::vec3 delta = body->m_velocity * dt;
    glm::vec3 from = start;
    glm::vec3 halfSize(0.0f);
    if (own) {
      const Bounds box = own->bounds();
      from = box.center;
      halfSize = box.extents;
    }
    if (delta != glm::vec3(0.0f)) object.transform().setPosition(start + delta);

    struct Hit {
      float enter;
      glm::vec3 point;
      BoxCollider* collider;
    };
    std::vector<Hit> hits;
    for (BoxCollider* collider : BoxCollider::allColliders()) {
      if (!takesPart(*collider)) continue;
      // Its own boxes, and those of its children, move with it.
      if (collider->transform().isChildOf(object.transform())) continue;
      Hit hit{0.0f, glm::vec3(0.0f), collider};
      if (sweep(*collider, from, delta, halfSize, hit.enter, hit.point)) hits.push_back(hit);
    }
    // Nearest first; equally near ones in creation order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.enter < b.enter; });
    const core::ObjectId selfId = own ? own->id() : body->id();
    for (const Hit& hit : hits) {
      const Pair pair{selfId, hit.collider->id()};
      if (std::find(now.begin(), now.end(), pair) != now.end()) continue;   // met already this step
      now.push_back(pair);
      if (std::find(touching.begin(), touching.end(), pair) != touching.end()) continue;   // not new
      reports.push_back({core::WeakRef<SceneObject>(&object), core::WeakRef<BoxCollider>(own),
                         core::WeakRef<Rigidbody>(body), core::WeakRef<BoxCollider>(hit.collider), hit.point});
    }
  }
  touching = std::move(now);

  // Told after every body has moved, so a hook sees the step's positions;
  // each report checks that both sides still exist.
  for (const Report& r : reports) {
    SceneObject* self = r.selfObject.get();
    BoxCollider* other = r.other.get();
    if (!self || !other || self->isDestroying() || other->sceneObject().isDestroying()) continue;
    BoxCollider* selfCollider = r.selfCollider.get();
    if (r.selfCollider.isSet() && !selfCollider) continue;
    deliver(*self, selfCollider, r.selfBody.get(), *other, r.point);
  }
}

void Physics::injectContact(BoxCollider& self, BoxCollider& other, glm::vec3 point) {
  deliver(self.sceneObject(), &self, bodyOf(self.sceneObject()), other, point);
}

}  // namespace engine
