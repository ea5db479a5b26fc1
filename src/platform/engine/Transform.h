#pragma once
// Position, rotation and scale of a scene object relative to its parent,
// and its place in the hierarchy. Children are kept in order; the parent
// and child pointers are back links into objects the engine owns.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/PoseMath.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return m_owner; }

  Transform* parent() const { return m_parent; }
  bool setParent(Transform* parent, bool worldPositionStays = true);  // false for a cycle or a dying parent
  std::size_t childCount() const { return m_children.size(); }
  Transform& child(std::size_t index) const { return *m_children.at(index); }
  const std::vector<Transform*>& children() const { return m_children; }
  Transform* find(std::string_view path) const;        // "a/b": a live child named a, then its child b
  Transform& root();
  bool isChildOf(const Transform& ancestor) const;     // true for itself too
  std::size_t siblingIndex() const;

  glm::vec3 localPosition() const { return m_localPosition; }
  void setLocalPosition(const glm::vec3& p) { m_localPosition = p; }
  glm::quat localRotation() const { return m_localRotation; }
  void setLocalRotation(const glm::quat& r) { m_localRotation = normalizedOrIdentity(r); }   // zero reads as identity
  glm::vec3 localScale() const { return m_localScale; }
  void setLocalScale(const glm::vec3& s) { m_localScale = s; }

  glm::vec3 position() const;                          // in world space
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;                          // in world space
  void setRotation(const glm::quat& world);

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  // World-pose math in the engine's conventions (PoseMath.h): left-handed,
  // Y up, Z forward, degrees, Euler angles applied Z, then X, then Y.
  glm::vec3 forward() const;                           // world +Z of this object
  glm::vec3 right() const;                             // world +X
  glm::vec3 up() const;                                // world +Y
  glm::vec3 eulerAngles() const;                       // of the world rotation, 0..360 each
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;                  // of the local rotation, 0..360 each
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;                        // the world scale, ignoring skew
  /// Turns by `degrees` about `axis`, the axis taken in this object's frame (Self) or the world's.
  void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  /// Turns by Euler angles (applied Z, X, Y) in this object's frame or the world's.
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  /// Turns position and rotation by `degrees` about a world axis through a world point.
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  /// Turns so that forward points at `target` with up as near `worldUp` as it can be.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = kUp);
  glm::vec3 transformPoint(const glm::vec3& local) const;             // local point to world
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;      // world point to local
  glm::vec3 transformDirection(const glm::vec3& local) const;         // rotation only, length kept
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;  // rotation only, length kept

 private:
  friend class Engine;

  void detachFromParent();

  SceneObject& m_owner;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  glm::vec3 m_localPosition{0.0f};
  glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_localScale{1.0f};
};

}  // namespace engine
