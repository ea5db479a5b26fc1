#include "courseware/behaviours/CharacterMotionBehaviors.h"

#include <limits>

#include "courseware/CoursewareItems.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Log.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace {

constexpr double kSecondsPerFrame = 0.1;
// A placed position this close to its segment's end has no direction left to face.
constexpr float kArrivedDistance = 0.00001f;

[[noreturn]] void ThrowMissing(const char* behavior, const char* key, const std::string& behaviorId) {
  std::string message = behavior;
  message += " needs \"";
  message += key;
  message += "\": ";
  message += behaviorId;
  throw ValueFormatError(message);
}

// The text of a key the item must have: an absent text does not parse.
std::string RequiredText(const nlohmann::json& item, const char* key, const std::string& behaviorId) {
  if (!JsonDataExtension::ContainsKey(item, key)) ThrowMissing("AttachPoseBehavior", key, behaviorId);
  return JsonDataExtension::ParseData<std::string>(item, key, std::string());
}

// The world rotation of the element's object; identity without one.
glm::quat CurrentRotation(const ObjectElement& element) {
  engine::SceneObject* object = element.GetSceneObject();
  return object ? object->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// ---- AttachPoseBehavior ----

AttachPoseBehavior::AttachPoseBehavior(const nlohmann::json& item) : ElementTransformBehavior(item) {
  ParseJson(item);
}
AttachPoseBehavior::AttachPoseBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : ElementTransformBehavior(startFrame, endFrame, element) {}
AttachPoseBehavior::AttachPoseBehavior(int startFrame, int endFrame, std::string elementId)
    : ElementTransformBehavior(startFrame, endFrame, std::move(elementId)) {}

void AttachPoseBehavior::ParseJson(const nlohmann::json& item) {
  ElementTransformBehavior::ParseJson(item);
  if (JsonDataExtension::ContainsKey(item, "parentId")) {
    parentId = JsonDataExtension::ParseData<std::string>(item, "parentId", std::string());
    anchor = JsonDataExtension::ParseData<std::string>(item, "anchor", std::string());
    localPosition = StringExtension::ToVector3(RequiredText(item, "localPosition", id));
    localEuler = StringExtension::ToVector3(RequiredText(item, "localEuler", id));
  } else {
    position = StringExtension::ToVector3(RequiredText(item, "position", id));
    rotation = StringExtension::ToQuaternion(RequiredText(item, "rotation", id));
  }
}

void AttachPoseBehavior::Refresh(RefreshState, int) { ApplyPose(); }

void AttachPoseBehavior::Stop(int) { state = BehaviorState::Sleep; }

void AttachPoseBehavior::ApplyPose() {
  auto* object = dynamic_cast<ObjectElement*>(element);
  if (!object) return;
  if (parentId.empty()) {
    if (engine::SceneObject* sceneObject = object->GetSceneObject()) sceneObject->transform().setParent(nullptr, true);
    object->SetPose(position, rotation);
    return;
  }
  auto* humanoid = dynamic_cast<HumanoidElement*>(parentElement);
  engine::SceneObject* ornament = object->GetSceneObject();
  if (humanoid && ornament) humanoid->MountOrnament(ornament, anchor, localPosition, localEuler, true);
}

std::vector<std::string> AttachPoseBehavior::GetElementIds() const { return {parentId}; }

void AttachPoseBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  parentElement = elements.empty() ? nullptr : dynamic_cast<ObjectElement*>(elements.front());
}

// ---- AnimalPathBehavior ----

AnimalPathBehavior::AnimalPathBehavior(const nlohmann::json& item) : ElementTransformBehavior(item) {
  ParseJson(item);
}
AnimalPathBehavior::AnimalPathBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : ElementTransformBehavior(startFrame, endFrame, element) {}
AnimalPathBehavior::AnimalPathBehavior(int startFrame, int endFrame, std::string elementId)
    : ElementTransformBehavior(startFrame, endFrame, std::move(elementId)) {}

void AnimalPathBehavior::ParseJson(const nlohmann::json& item) {
  ElementTransformBehavior::ParseJson(item);
  onFloor = JsonDataExtension::ParseData<bool>(item, "onFloor", true);
  if (!JsonDataExtension::ContainsKey(item, "points")) ThrowMissing("AnimalPathBehavior", "points", id);
  const nlohmann::json& list = item.at("points");
  if (!list.is_array()) {
    std::string message = "AnimalPathBehavior needs \"points\" as an array: ";
    message += id;
    throw ValueFormatError(message);
  }
  points.clear();
  for (const auto& entry : list) points.push_back(StringExtension::ToVector3(JsonDataExtension::TextForm(entry)));
  // A path without a single point has no place to put the character at
  // after its range: the item cannot be played.
  if (points.empty()) {
    std::string message = "AnimalPathBehavior has no points: ";
    message += id;
    throw MalformedItemError(message);
  }
}

AnimalElement* AnimalPathBehavior::Character() const { return dynamic_cast<AnimalElement*>(element); }

void AnimalPathBehavior::Collect(RefreshState refresh, int frame, List& list) {
  if (refresh == RefreshState::Init) return;   // the character keeps its loaded pose
  ElementTransformBehavior::Collect(refresh, frame, list);
}

float AnimalPathBehavior::GetPathLength() const {
  float length = 0.0f;
  for (std::size_t k = 1; k < points.size(); ++k) length += glm::distance(points[k - 1], points[k]);
  return length;
}

float AnimalPathBehavior::GetSpeed() {
  if (speed == 0.0f) {
    const double frames = static_cast<double>(endFrame) - static_cast<double>(startFrame);
    const float length = GetPathLength();
    // A range of no frames, or a path of no length, is walked in no time: a
    // speed of 0 (or 0 / 0) would make the moves last NaN seconds, and a walk
    // takes only finite speeds, so the largest one stands for "at once".
    speed = frames <= 0.0 || length <= 0.0f ? std::numeric_limits<float>::max()
                                            : static_cast<float>(length / (frames * kSecondsPerFrame));
  }
  return speed;
}

std::vector<glm::vec3> AnimalPathBehavior::PlaceAtFrame(int frame) {
  AnimalElement* character = Character();
  if (character) character->StopWalk();
  const float target = GetPathLength() * GetProgress(frame);
  float covered = 0.0f;
  std::size_t k = 0;
  bool found = false;
  float d = 0.0f;
  for (; k + 1 < points.size(); ++k) {
    d = glm::distance(points[k], points[k + 1]);
    if (covered + d >= target) {
      found = true;
      break;
    }
    covered += d;
  }
  if (!found) return points;

  glm::vec3 pos;
  glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
  if (d > 0.0f) {
    pos = points[k] + (points[k + 1] - points[k]) * ((target - covered) / d);
    if (glm::distance(pos, points[k + 1]) > kArrivedDistance) facing = engine::lookRotation(points[k + 1] - pos);
  } else {
    // Two equal points where the frame falls (only at the path's start):
    // the character stands on them and keeps the way it faces.
    pos = points[k];
    if (character) facing = CurrentRotation(*character);
    if (!m_warnedZeroSegment) {
      m_warnedZeroSegment = true;
      std::string message = "AnimalPathBehavior places on a zero-length segment, keeping the rotation: ";
      message += id;
      core::Log::warning(message);
    }
  }
  if (character) character->SetPose(pos, facing);

  std::vector<glm::vec3> rest;
  rest.reserve(points.size() - k);
  rest.push_back(pos);
  rest.insert(rest.end(), points.begin() + static_cast<std::ptrdiff_t>(k + 1), points.end());
  return rest;
}

void AnimalPathBehavior::PlaceAtEnd() {
  AnimalElement* character = Character();
  if (!character || points.empty()) return;
  const glm::vec3 last = points.back();
  glm::quat facing = CurrentRotation(*character);
  // Without a point before the last, or with a last segment of no length,
  // there is no direction to face: the character keeps its rotation.
  if (points.size() >= 2) {
    const glm::vec3 along = last - points[points.size() - 2];
    if (glm::dot(along, along) > 0.0f) facing = engine::lookRotation(along);
  }
  character->SetPose(last, facing);
}

void AnimalPathBehavior::Refresh(RefreshState refresh, int frame) {
  AnimalElement* character = Character();
  if (!IsInRange(frame)) {
    // A walk of this path still under way (a jump past the end while
    // playing) would carry the character off the end pose again.
    if (state == BehaviorState::Play && character) character->StopWalk();
    PlaceAtEnd();
    state = BehaviorState::Sleep;
    return;
  }
  if (refresh == RefreshState::Drag) {
    PlaceAtFrame(frame);
    state = BehaviorState::Drag;
    return;
  }
  if (state == BehaviorState::Play) return;   // the walk started earlier goes on
  std::vector<glm::vec3> rest = PlaceAtFrame(frame);
  if (character && !rest.empty()) character->WalkPath(rest, GetSpeed(), onFloor, nullptr);
  state = BehaviorState::Play;
}

void AnimalPathBehavior::Stop(int) {
  if (state != BehaviorState::Sleep) {
    if (AnimalElement* character = Character()) character->StopWalk();
  }
  state = BehaviorState::Sleep;
}

void AnimalPathBehavior::Pause() {
  if (AnimalElement* character = Character()) character->PauseWalk();
}

void AnimalPathBehavior::Resume() {
  if (AnimalElement* character = Character()) character->ResumeWalk();
}
