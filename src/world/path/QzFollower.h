#pragma once
// Base of scene objects that travel along a road by distance at a set
// speed. The owner starts a move by setting remainingDistance and calls
// Move() every frame while it is above 0; the move ends in Stop, either by
// reaching its end (CompletedMove(true) in that frame) or by StopMove()
// (no completion call). Every lookup of a follower wraps around the road
// (Loop), so distanceTravelled may grow past the road's length.
//
// Without a road a follower keeps its distances but its object stays where
// it is; SetPositionOnPath and SetRandomPositionOnKeyPoint log instead.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "world/path/QzPathVo.h"

namespace QzPath {

class QzFollower : public engine::Component {
 public:
  enum class State { Move = 0, Stop = 1, Pause = 2 };

  std::shared_ptr<const QzPathVo> path;   // shared with every other follower on the road
  float speed = 0.0f;                     // road units per second of game time
  float remainingDistance = 0.0f;         // how far the current move still goes
  float distanceTravelled = 0.0f;         // the follower's place, as road length from the first vertex
  State state = State::Stop;

  /// What the follower does when a move ends (called with true at the end of a move).
  virtual void CompletedMove(bool isTriggerCallback) = 0;
  /// Stands on a random key point; logs "path is null" or "None keyPoint find in Path !!!" and stays otherwise.
  virtual void SetRandomPositionOnKeyPoint();
  /// One step of the current move at speed x the frame's game time; nothing while paused.
  virtual void Move();
  /// Move -> Pause; other states stay.
  virtual void PauseMove();
  /// Pause -> Move; other states stay.
  virtual void ResumeMove();
  /// Ends the move without a completion call: Stop, remainingDistance 0.
  virtual void StopMove();

  /// Stores the road and the speed; nothing else.
  void SetPath(std::shared_ptr<const QzPathVo> newPath, float newSpeed);
  /// distanceTravelled = distance and the object at that road point and rotation; logs "path is null" without a road.
  void SetPositionOnPath(float distance);
  /// Adds to distanceTravelled and puts the object there at once.
  void Forward(float forwardDistance);

  /// Where the current move ends: distanceTravelled + remainingDistance.
  float targetDistance() const { return distanceTravelled + remainingDistance; }
  /// The road point at targetDistance().
  glm::vec3 targetPosition() const { return GetPositionByDistance(targetDistance()); }
  /// The road rotation at targetDistance().
  glm::quat targetQuaternion() const { return GetRotationByDistance(targetDistance()); }
  /// The road point at any distance; the object's own position without a road.
  glm::vec3 GetPositionByDistance(float distance) const;
  /// The road rotation at any distance; the object's own rotation without a road.
  glm::quat GetRotationByDistance(float distance) const;

 protected:
  QzFollower() = default;

 private:
  void placeAt(float distance);   // position, then rotation; the object stays without a road
};

}  // namespace QzPath
