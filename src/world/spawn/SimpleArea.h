#pragma once
// A spawn area: an oriented box in the world where monsters appear and
// wander. It draws random points inside itself, counts the monsters inside
// against a maximum and carries a priority (0 marks a main area). A plain
// object owned by the game that builds it; the game keeps `count` in step
// through Enter and Leave, asking `enterable` first (nothing else guards it).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class SimpleArea {
 public:
  /// The priority of a main area; nothing changes it.
  static inline int highestPriority = 0;

  SimpleArea(glm::vec3 center, glm::vec3 extents, glm::quat rotation, int relativePriority, int maxCount);

  glm::vec3 center() const { return m_center; }
  void center(glm::vec3 value) { m_center = value; }
  glm::quat rotation() const { return m_rotation; }
  void rotation(glm::quat value) { m_rotation = value; }
  int priority() const { return m_priority; }
  void priority(int value) { m_priority = value; }
  int count() const { return m_count; }
  void count(int value) { m_count = value; }
  glm::vec3 extents() const { return m_extents; }     // half the box's size along its own axes
  int maxCount() const { return m_maxCount; }

  /// Three independent uniform draws in [-extents, extents], both ends included (shared generator).
  glm::vec3 randomExtents() const;
  /// A uniform random point of the oriented box: center + rotation × randomExtents.
  glm::vec3 RandomPosition() const;
  bool isHighestPriority() const { return m_priority == highestPriority; }
  bool enterable() const { return m_count < m_maxCount; }
  void Enter() { ++m_count; }                          // no bound: callers ask enterable first
  void Leave() { --m_count; }                          // no bound either

 private:
  glm::vec3 m_center;
  glm::quat m_rotation;
  glm::vec3 m_extents;
  int m_priority;
  int m_count = 0;
  int m_maxCount;
};
