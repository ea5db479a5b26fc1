/*
 * Keeps the tree of transforms and works out world poses from local ones on demand. Only the local
 * position, rotation and scale are stored; a world reading climbs the parent chain, so a moved
 * parent shows at once in its descendants and no cache has to be refreshed. The world setters go
 * the other way and turn the given pose into the parent's frame before storing it. setParent keeps
 * the parent pointer and the parent's child list in step.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace engine {

// A null parent moves the object to the top level. A refusal changes nothing, and it also happens
// when this object itself is being destroyed.
bool Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return true;
  if (parent && parent->isChildOf(*this)) {
    core::Log::error("Transform.setParent: '" + m_owner.name() + "' cannot become a child of its own descendant");
    return false;
  }
  // A destroyed subtree stays as it is until it is freed.
  if (m_owner.isDestroying() || (parent && parent->m_owner.isDestroying())) return false;

  // The world pose has to be read while the old parent chain is still linked.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  // Taken out to the top level, an object stays in its former root's scene.
  const SceneId scene = m_owner.scene();
  detachFromParent();
  if (!parent) m_owner.m_scene = scene;
  m_parent = parent;
  if (parent) parent->m_children.push_back(this);
  // The local scale is not adjusted: a top-level object put under a parent scaled by 2 appears
  // twice as large.
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  m_owner.refreshActiveInHierarchy();
  return true;
}

void Transform::detachFromParent() {
  if (!m_parent) return;
  // The remaining siblings keep their order, but those after the gap move down by one index.
  std::erase(m_parent->m_children, this);
  m_parent = nullptr;
}

// Follows one path segment per round. An empty path gives this transform itself, and "a/" gives
// the same as "a". Among live children of the same name the first one is taken, without going back
// to try the others if the rest of the path fails there.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : at->m_children) {
      if (c->m_owner.name() == part && !c->m_owner.isDestroying()) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  // Starting at this transform itself is what makes setParent refuse an object as its own parent.
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == &ancestor) return true;
  return false;
}

std::size_t Transform::siblingIndex() const {
  // Top-level objects have no sibling list here, so they all report 0.
  if (!m_parent) return 0;
  auto& c = m_parent->m_children;
  return static_cast<std::size_t>(std::find(c.begin(), c.end(), this) - c.begin());
}

glm::mat4 Transform::localMatrix() const {
  // Built so that a point is scaled first, then rotated, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
  m *= glm::mat4_cast(m_localRotation);
  return glm::scale(m, m_localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
  return m_parent ? m_parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
  // An object's own rotation and scale do not move its origin, so only the parent's matrix counts.
  // With a parent at x = 1 scaled by 2, a local x of 3 lies at world x = 7.
  return m_parent ? glm::vec3(m_parent->localToWorldMatrix() * glm::vec4(m_localPosition, 1.0f))
                  : m_localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
  // Undoes position(): under that same parent, world x = 7 becomes (7 - 1) / 2 = 3. The parent's
  // matrix must have an inverse, so no ancestor may have a scale of 0 on an axis.
  m_localPosition = m_parent ? glm::vec3(glm::inverse(m_parent->localToWorldMatrix()) * glm::vec4(world, 1.0f))
                             : world;
}

glm::quat Transform::rotation() const {
  return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::setRotation(const glm::quat& world) {
  const glm::quat w = normalizedOrIdentity(world);
  // The product is normalized again so that rounding does not build up over many turns.
  m_localRotation = normalizedOrIdentity(m_parent ? glm::inverse(m_parent->rotation()) * w : w);
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kUp; }

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(m_localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  // The world matrix with the world rotation taken out; its diagonal is
  // the scale along the object's own axes (skew from rotated, unevenly
  // scaled parents is dropped).
  const glm::mat3 m = glm::mat3_cast(glm::inverse(rotation())) * glm::mat3(localToWorldMatrix());
  return {m[0][0], m[1][1], m[2][2]};
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
  const glm::quat q = angleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(m_localRotation * q);
  else
    setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat q = quatFromEuler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(m_localRotation * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat q = angleAxis(degrees, axis);
  // Turns the offset from the point, not the position itself: a half turn about Y through the
  // origin takes (1, 0, 0) to (-1, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // This is the squared distance, so the limit is a distance of 1e-10.
  if (glm::dot(dir, dir) < 1e-20f) return;   // no direction to look in: keep the rotation
  setRotation(lookRotation(dir, worldUp));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

}  // namespace engine
