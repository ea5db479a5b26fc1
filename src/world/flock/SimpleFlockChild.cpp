/*
 * Moves a bird between random points of its controller's box. onStart links the bird to its model,
 * clips and update group, counts it with the controller and calls Wander for the first goal. From
 * then on onUpdate calls Step when it is the bird's turn, and Step calls Wander again at each
 * waypoint reached. Settings, time step and update counter are read from the controller, so
 * without it nothing moves.
 */
#include "world/flock/SimpleFlockChild.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/glm.hpp>

#include "platform/core/Statics.h"
#include "platform/engine/Animator.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/flock/FlockRandom.h"
#include "world/flock/SimpleFlockController.h"

namespace {

bool s_seedResetRegistered = false;

// Degrees from `from` to `to` along the shorter arc, in (-180, 180].
float deltaAngle(float from, float to) {
  // From 350 to 10 the remainder is -340, which the last correction turns into 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float lerpAngle(float from, float to, float t) { return from + deltaAngle(from, to) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

int& SimpleFlockChild::UpdateNextSeed() {
  static int next = 0;
  core::registerResetOnce(s_seedResetRegistered, [] { next = 0; });
  return next;
}

void SimpleFlockChild::onStart() {
  SimpleFlockController* spawner = _spawner.get();
  if (!spawner) return;
  if (!_thisT) _thisT = &transform();
  if (!_model && _thisT->childCount() > 0) {
    _modelT = &_thisT->child(0);
    _model = &_modelT->sceneObject();
  }
  m_modelRef = core::WeakRef<engine::SceneObject>(_model);
  const float scale = FlockRandom::Range(spawner->_minScale, spawner->_maxScale);
  _thisT->setLocalScale(glm::vec3(scale));
  _thisT->setPosition(findWaypoint());
  _speed = spawner->_minSpeed;
  spawner->_activeChildren += 1;
  m_counted = true;
  _animator = sceneObject().getComponentInChildren<engine::Animator>();
  if (_animator && _animator->controller())
    for (const auto& clip : _animator->controller()->clips()) _animations.push_back(clip.name);
  if (spawner->_updateDivisor > 1) {
    int& next = UpdateNextSeed();
    // Counting from 0 with a divisor of 4, birds get groups 1, 2, 3, 1 and so on; a divisor of 2
    // gives 1 each time.
    _updateSeed = next + 1;
    next = _updateSeed % (spawner->_updateDivisor - 1);
  }
  Wander();
}

glm::vec3 SimpleFlockChild::findWaypoint() const {
  const SimpleFlockController* spawner = _spawner.get();
  if (!spawner) return _wayPoint;
  // Drawn in separate statements because C++ leaves the evaluation order of function arguments
  // open, which could swap the axes in a seeded replay.
  const float x = FlockRandom::Range(-spawner->_spawnSphere, spawner->_spawnSphere);
  const float z = FlockRandom::Range(-spawner->_spawnSphereDepth, spawner->_spawnSphereDepth);
  const float y = FlockRandom::Range(-spawner->_spawnSphereHeight, spawner->_spawnSphereHeight);
  return spawner->_posBuffer + glm::vec3(x, y, z);
}

void SimpleFlockChild::Wander() {
  const SimpleFlockController* spawner = _spawner.get();
  if (!spawner) return;
  _damping = FlockRandom::Range(spawner->_minDamping, spawner->_maxDamping);
  _targetSpeed = FlockRandom::Range(spawner->_minSpeed, spawner->_maxSpeed);
  _wayPoint = findWaypoint();
  if (FlockRandom::Range(0.0f, 1.0f) < spawner->_animationFrequency) PickAnimation();
}

void SimpleFlockChild::PickAnimation() {
  // A bird without an animator or clips keeps whatever it shows.
  if (!_animator || _animations.empty()) return;
  // No null check: Wander, the sole caller, has already found the controller alive.
  const SimpleFlockController* spawner = _spawner.get();
  const int index = FlockRandom::RangeInt(0, static_cast<int>(_animations.size()) - 1);
  _animator->playClip(_animations[static_cast<std::size_t>(index)]);
  _animator->setSpeed(FlockRandom::Range(spawner->_minAnimationSpeed, spawner->_maxAnimationSpeed));
}

void SimpleFlockChild::onUpdate() {
  SimpleFlockController* spawner = _spawner.get();
  if (!spawner || !m_counted) return;
  spawner->Advance();
  if (spawner->_updateDivisor < 2 || _updateSeed == spawner->_updateCounter) Step(spawner->_newDelta);
}

void SimpleFlockChild::Step(float dt) {
  const SimpleFlockController* spawner = _spawner.get();
  if (!spawner || !_thisT) return;
  // 1. A waypoint counts as reached a unit further for every second spent on it, so a bird never circles forever.
  const glm::vec3 position = _thisT->position();
  if (glm::distance(position, _wayPoint) < spawner->_waypointDistance + _stuckCounter) {
    Wander();
    _stuckCounter = 0;
  } else {
    _stuckCounter += dt;
  }
  // 2. Steering.
  const glm::vec3 d = _wayPoint - position;
  // A zero vector has no direction to look in, so a bird exactly on its waypoint keeps its
  // heading.
  if (_targetSpeed > -1 && d != glm::vec3(0.0f)) {
    const glm::quat facing = engine::lookRotation(d, engine::kUp);
    _thisT->setRotation(glm::slerp(_thisT->rotation(), facing, std::min(dt * _damping, 1.0f)));
  }
  // A step of 0.1 s closes a quarter of the gap; from 0.4 s on the cap makes it the whole gap,
  // never more.
  _speed += (_targetSpeed - _speed) * std::min(dt * 2.5f, 1.0f);
  _thisT->setPosition(_thisT->position() + _thisT->forward() * (_speed * dt));
  // 3. Body tilt: level while climbing, follow the bird's pitch otherwise.
  if (!_modelT || !m_modelRef.get() || _model->isDestroying()) return;
  glm::vec3 euler = _modelT->localEulerAngles();
  // The model hangs below the root, so the negated pitch cancels the root's. At root pitch 340 the
  // target is -340, and lerpAngle goes from 0 towards 20 instead of the long way.
  const float target = _wayPoint.y > _thisT->position().y ? -_thisT->localEulerAngles().x : 0.0f;
  euler.x = lerpAngle(euler.x, target, dt * 1.75f);
  _modelT->setLocalEulerAngles(euler);
}

void SimpleFlockChild::onDestroy() {
  // A bird that never found its controller was not counted, so nothing is taken off; clearing the
  // flag prevents a second subtraction.
  if (!m_counted) return;
  m_counted = false;
  if (SimpleFlockController* spawner = _spawner.get()) spawner->_activeChildren -= 1;
}
