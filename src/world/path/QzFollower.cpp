/*
 * Moves an object along a shared road by keeping one distance and placing the object at the road
 * point for it. Move, Forward and the SetPosition methods change distanceTravelled and then go
 * through placeAt, so object and distance stay in step while a road is set. Pausing only changes
 * the state, which Move checks first, so the rest of the move is kept.
 */
#include "world/path/QzFollower.h"

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace QzPath {

void QzFollower::SetPath(std::shared_ptr<const QzPathVo> newPath, float newSpeed) {
  path = std::move(newPath);
  speed = newSpeed;
}

void QzFollower::SetPositionOnPath(float distance) {
  if (!path) {
    core::Log::error("path is null");
    return;
  }
  distanceTravelled = distance;
  placeAt(distanceTravelled);
}

void QzFollower::SetRandomPositionOnKeyPoint() {
  if (!path) {
    core::Log::error("path is null");
    return;
  }
  const WayPoint* point = path->RandomKeyPoint();
  if (!point) {
    core::Log::error("None keyPoint find in Path !!!");
    return;
  }
  SetPositionOnPath(point->cumulativeLengthAtEachVertex);
}

void QzFollower::Forward(float forwardDistance) {
  // remainingDistance stays as it is, so targetDistance() shifts by the same amount.
  distanceTravelled += forwardDistance;
  placeAt(distanceTravelled);
}

void QzFollower::Move() {
  if (state == State::Pause) return;
  // A stopped follower starts again here, so no separate start call is needed.
  state = State::Move;
  float step = speed * static_cast<float>(engine::Time::deltaTime());
  // The last step is cut to exactly what is left: with 0.3 to go, a step of 0.5 becomes 0.3. The
  // subtraction below then gives exactly 0, which the test for the end relies on.
  if (remainingDistance - step < 0.0f) step = remainingDistance;
  distanceTravelled += step;
  placeAt(distanceTravelled);
  remainingDistance -= step;
  if (remainingDistance == 0.0f) {
    // Stop is set before the call, so a new state or distance set by CompletedMove is not
    // overwritten.
    state = State::Stop;
    CompletedMove(true);
  }
}

void QzFollower::PauseMove() {
  if (state == State::Move) state = State::Pause;
}

void QzFollower::ResumeMove() {
  if (state == State::Pause) state = State::Move;
}

void QzFollower::StopMove() {
  state = State::Stop;
  remainingDistance = 0.0f;
}

glm::vec3 QzFollower::GetPositionByDistance(float distance) const {
  if (!path) return transform().position();
  return path->GetPointAtDistance(distance, EndOfPathInstruction::Loop);
}

glm::quat QzFollower::GetRotationByDistance(float distance) const {
  if (!path) return transform().rotation();
  return path->GetRotationAtDistance(distance, EndOfPathInstruction::Loop);
}

void QzFollower::placeAt(float distance) {
  if (!path) return;
  transform().setPosition(path->GetPointAtDistance(distance, EndOfPathInstruction::Loop));
  transform().setRotation(path->GetRotationAtDistance(distance, EndOfPathInstruction::Loop));
}

}  // namespace QzPath
