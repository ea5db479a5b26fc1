#include "courseware/behaviours/MovementBehaviors.h"

#include "courseware/CoursewareItems.h"

#include <algorithm>

#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/PoseMath.h"

namespace {

constexpr double kSecondsPerFrame = 0.1;

}  // namespace

// ---- ElementTransformBehavior ----

void ElementTransformBehavior::Collect(RefreshState, int frame, List& list) {
  if (frame < GetStartFrame()) return;
  const std::string& ownId = GetElementId();
  auto other = std::find_if(list.begin(), list.end(), [&](const CoursewareBehavior* b) {
    return b->GetElementId() == ownId && CompetesWith(*b);
  });
  if (other == list.end()) {
    list.push_back(this);
    return;
  }
  // The movement held so far keeps its place while it is in range, or when
  // it started no earlier than this one (even when it is over).
  if ((*other)->IsInRange(frame) || (*other)->GetStartFrame() >= GetStartFrame()) return;
  list.erase(other);
  list.push_back(this);
}

bool ElementTransformBehavior::CompetesWith(const CoursewareBehavior& other) const {
  return dynamic_cast<const ElementTransformBehavior*>(&other) != nullptr;
}

// ---- KeyframeMoveBehavior ----

KeyframeMoveBehavior::KeyframeMoveBehavior(const nlohmann::json& item) : ElementTransformBehavior(item) {
  ParseJson(item);
}
KeyframeMoveBehavior::KeyframeMoveBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : ElementTransformBehavior(startFrame, endFrame, element) {}
KeyframeMoveBehavior::KeyframeMoveBehavior(int startFrame, int endFrame, std::string elementId)
    : ElementTransformBehavior(startFrame, endFrame, std::move(elementId)) {}

void KeyframeMoveBehavior::ParseJson(const nlohmann::json& item) {
  ElementTransformBehavior::ParseJson(item);
  KeyPoses poses = ReadKeyPoses(item, "KeyframeMoveBehavior", id);
  positions = std::move(poses.positions);
  rotations = std::move(poses.rotations);
  // A move needs its start and end pose; an item with less would make
  // every refresh read past the end of the arrays.
  if (positions.size() < 2 || rotations.size() < 2) {
    std::string message = "KeyframeMoveBehavior needs two positions and two rotations: ";
    message += id;
    throw MalformedItemError(message);
  }
}

ObjectElement* KeyframeMoveBehavior::Target() const { return dynamic_cast<ObjectElement*>(element); }

float KeyframeMoveBehavior::MoveProgress(int frame) const {
  // GetProgress is 0 throughout for a move whose start and end frame are
  // one; once past that frame the move is done, whether played or dragged.
  if (endFrame == startFrame && frame > endFrame) return 1.0f;
  return GetProgress(frame);
}

void KeyframeMoveBehavior::PoseAt(float t, glm::vec3& position, glm::quat& rotation) const {
  position = positions[0] + (positions[1] - positions[0]) * t;
  rotation = engine::nlerp(rotations[0], rotations[1], t);
}

void KeyframeMoveBehavior::EndOwnTweens() {
  if (auto* target = Target()) target->StopTweens();
}

void KeyframeMoveBehavior::Refresh(RefreshState refresh, int frame) {
  if (positions.size() < 2 || rotations.size() < 2) {   // built in code without poses: nothing to move
    state = refresh == RefreshState::Drag ? BehaviorState::Drag : BehaviorState::Play;
    return;
  }
  ObjectElement* target = Target();
  const float t = MoveProgress(frame);
  if (refresh == RefreshState::Drag) {
    // A jump: a glide still running (or paused) would pull the element away
    // from the pose of this frame, so it ends first.
    if (MayOwnTweens()) EndOwnTweens();
    glm::vec3 position;
    glm::quat rotation;
    PoseAt(t, position, rotation);
    if (target) target->SetPose(position, rotation);
    m_pausedWhileActive = false;
    state = BehaviorState::Drag;
    return;
  }
  if (t >= 1.0f) {
    if (MayOwnTweens()) EndOwnTweens();
    if (target) target->SetPose(positions[1], rotations[1]);
  } else {
    if (state == BehaviorState::Play) return;   // the glide started earlier goes on
    glm::vec3 position;
    glm::quat rotation;
    PoseAt(t, position, rotation);
    const double frames = static_cast<double>(endFrame) - static_cast<double>(startFrame);
    const auto seconds = static_cast<float>((1.0 - t) * frames * kSecondsPerFrame);
    if (target) {
      target->SetPose(position, rotation);
      target->TweenPose(rotations[1], positions[1], seconds, seconds, nullptr);
    }
  }
  m_pausedWhileActive = false;
  state = BehaviorState::Play;
}

void KeyframeMoveBehavior::Stop(int) {
  // A move paused while active is asleep but its glide still waits on the
  // element; a later Resume must not let it run on after the stop.
  if (state != BehaviorState::Sleep || m_pausedWhileActive) EndOwnTweens();
  m_pausedWhileActive = false;
  state = BehaviorState::Sleep;
}

void KeyframeMoveBehavior::Pause() {
  if (state == BehaviorState::Play || state == BehaviorState::Drag) m_pausedWhileActive = true;
  if (auto* target = Target()) target->PauseTweens();
  state = BehaviorState::Sleep;
}

void KeyframeMoveBehavior::Resume() {
  if (auto* target = Target()) target->ResumeTweens();
}

// ---- LookAtBehavior ----

LookAtBehavior::LookAtBehavior(const nlohmann::json& item) : CoursewareBehavior(item) { ParseJson(item); }
LookAtBehavior::LookAtBehavior(int startFrame, int endFrame, HumanoidElement* element, CoursewareElement* target)
    : CoursewareBehavior(startFrame, endFrame, element),
      targetId(target ? target->id : std::string()),
      target(dynamic_cast<ObjectElement*>(target)) {}
LookAtBehavior::LookAtBehavior(int startFrame, int endFrame, std::string elementId, std::string targetId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)), targetId(std::move(targetId)) {}

void LookAtBehavior::ParseJson(const nlohmann::json& item) {
  CoursewareBehavior::ParseJson(item);
  targetId = JsonDataExtension::ParseData<std::string>(item, "targetId", std::string());
}

void LookAtBehavior::Collect(RefreshState, int frame, List& list) {
  if (frame < GetStartFrame() || !IsInRange(frame)) return;
  const std::string& ownId = GetElementId();
  const bool taken = std::any_of(list.begin(), list.end(), [&](const CoursewareBehavior* b) {
    return b != this && b->GetElementId() == ownId && dynamic_cast<const LookAtBehavior*>(b) != nullptr;
  });
  if (!taken) list.push_back(this);
}

void LookAtBehavior::Refresh(RefreshState refresh, int) {
  if (state == BehaviorState::Play || state == BehaviorState::Drag) return;
  if (auto* humanoid = dynamic_cast<HumanoidElement*>(element)) humanoid->LookAtElement(target);
  state = refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
}

void LookAtBehavior::Stop(int) {
  if (state != BehaviorState::Sleep) {
    if (auto* humanoid = dynamic_cast<HumanoidElement*>(element)) humanoid->ReleaseLookAt();
  }
  state = BehaviorState::Sleep;
}

std::vector<std::string> LookAtBehavior::GetElementIds() const { return {targetId}; }

void LookAtBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  target = elements.empty() ? nullptr : dynamic_cast<ObjectElement*>(elements.front());
}
