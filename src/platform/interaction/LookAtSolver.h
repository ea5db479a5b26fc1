#pragma once
// Turns a character's upper body and head towards a target object or a
// world point, after everything else of the frame has posed them (late
// update). Each frame it starts again from the bones' rest rotations
// (taken when it starts aiming, given back when it stops) and turns the
// spine by weight x bodyWeight, then the head by weight x headWeight, of
// the turn that would point the bone's forward at the target.
//
// Bones: set with setBones, else the spine and head of a BipedSolver on
// the same object. The solver aims while it is enabled, has a target and
// a bone to turn.

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace interaction {

class LookAtSolver : public engine::Component {
 public:
  float weight = 1.0f;        // overall, 0..1
  float bodyWeight = 0.5f;    // share of the turn for the upper body, 0..1
  float headWeight = 1.0f;    // share of the turn for the head, 0..1

  void setBones(engine::Transform* spine, engine::Transform* head);
  engine::Transform* spine() const;
  engine::Transform* head() const;

  /// Aims at an object (followed as it moves); null clears the target.
  void setTarget(engine::SceneObject* target);
  /// Aims at a fixed world point.
  void setTargetPosition(glm::vec3 worldPoint);
  void clearTarget();
  engine::SceneObject* target() const;                    // the object aimed at, if any
  std::optional<glm::vec3> aimPoint() const;               // the point aimed at now, if any
  bool isAiming() const { return m_driving; }              // the bones are turned away from rest

 protected:
  void onLateUpdate() override;
  void onDisable() override;

 private:
  struct Rest {
    core::WeakRef<engine::SceneObject> bone;
    glm::quat local{1, 0, 0, 0};
  };
  engine::Transform* boneOf(const core::WeakRef<engine::SceneObject>& own, bool head) const;
  void restore();

  core::WeakRef<engine::SceneObject> m_spine;
  core::WeakRef<engine::SceneObject> m_head;
  core::WeakRef<engine::SceneObject> m_target;
  std::optional<glm::vec3> m_targetPoint;
  bool m_driving = false;
  Rest m_restSpine;
  Rest m_restHead;
};

}  // namespace interaction
