#pragma once
// One bird of a flock. It flies on its own from one random waypoint in its
// controller's box to the next: a new speed, turning rate and maybe a new
// clip at each waypoint, smooth turns, and a body that levels while it
// climbs. The bird's visible part is its first child, a copy of the kind's
// template. The update group handed out to birds is shared by every flock
// so that flocks starting together spread their birds over the same frames.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

class SimpleFlockController;

class SimpleFlockChild : public engine::Component {
 public:
  core::WeakRef<SimpleFlockController> _spawner;
  engine::Transform* _thisT = nullptr;
  engine::SceneObject* _model = nullptr;
  engine::Transform* _modelT = nullptr;
  float _speed = 0;
  glm::vec3 _wayPoint{0.0f};
  float _stuckCounter = 0;
  float _damping = 0;
  float _targetSpeed = 0;
  int _updateSeed = -1;
  engine::Animator* _animator = nullptr;
  std::vector<std::string> _animations;

  /// The next update group to hand out, shared by all flocks; 0 again with the static reset.
  static int& UpdateNextSeed();

  /// A random point of the controller's waypoint box (x, then z, then y drawn).
  glm::vec3 findWaypoint() const;
  /// New turning rate, target speed and waypoint; maybe a new clip at a new speed.
  void Wander();
  /// One step of dt seconds: waypoint check, steering, body tilt.
  void Step(float dt);

  std::unique_ptr<engine::Component> clone() const override { return nullptr; }   // a bird belongs to its flock

 protected:
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void PickAnimation();
  core::WeakRef<engine::SceneObject> m_modelRef;   // the model may be destroyed before the bird
  bool m_counted = false;   // counted among the controller's active birds
};
