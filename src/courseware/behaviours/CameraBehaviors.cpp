/*
 * Chooses the camera that frames a frame of the timeline and moves it by five kinds of shot: left
 * standing, posed, gliding between two poses, riding a track, or following a character. Binding
 * and parsing fill in elements, poses and priority first. Collect then lets one camera shot into
 * the list, and Refresh activates that shot's camera and places it or starts its motion. Camera()
 * is the shared gate: it gives null for an unsuitable element, so a shot still changes state while
 * moving nothing. The state doubles as memory: a glide or dolly already in Play is not started
 * again, so Pause and Stop must set Sleep.
 */
#include "courseware/behaviours/CameraBehaviors.h"

#include <algorithm>

#include "courseware/CoursewareItems.h"
#include "courseware/elements/CameraElements.h"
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

// Ten timeline frames make one second, so a shot spanning 50 frames glides for 5 seconds.
constexpr double kSecondsPerFrame = 0.1;

std::string Described(const char* what, const std::string& behaviorId) {
  std::string text = what;
  text += ' ';
  text += behaviorId;
  return text;
}

// Accepts null, as Camera() returns it for an unbound or unsuitable element; the origin also
// stands in for a camera without a transform.
glm::vec3 PositionOf(const VirtualCameraElement* camera) {
  const engine::Transform* transform = camera ? camera->GetTransform() : nullptr;
  return transform ? transform->position() : glm::vec3(0.0f);
}

// glm takes w first, so the fallback (1, 0, 0, 0) is the identity turn.
glm::quat RotationOf(const VirtualCameraElement* camera) {
  const engine::Transform* transform = camera ? camera->GetTransform() : nullptr;
  return transform ? transform->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// ---- CameraBehavior ----

void CameraBehavior::Collect(RefreshState refresh, int frame, List& list) {
  if (refresh == RefreshState::Init || refresh == RefreshState::OverrideShoot) return;
  if (frame < GetStartFrame()) return;
  // The list mixes behaviours of other kinds, so the cast picks out the camera shot among them.
  // Since at most one is let in here, the first match is the one to compare with.
  auto held = std::find_if(list.begin(), list.end(),
                           [](const CoursewareBehavior* b) { return dynamic_cast<const CameraBehavior*>(b) != nullptr; });
  if (held != list.end()) {
    // Strictly lower: against a held shot of priority 10, a shot of 20 takes over while another of
    // 10 does not, so ties go to whichever was collected first. A shot past its end never
    // displaces one, even on Drag. The static cast is sound because the search has already proved
    // the type.
    if (static_cast<const CameraBehavior*>(*held)->Priority < Priority && IsInRange(frame)) {
      list.erase(held);
      list.push_back(this);
    }
    return;
  }
  // Dragging to frame 35 still collects a shot of frames 10 to 20 when no other camera shot is
  // held, so the view keeps a camera in the gap after a shot. Playing through the same gap
  // collects none.
  if (refresh == RefreshState::Drag || IsInRange(frame)) list.push_back(this);
}

// An unsuitable element is logged but stays bound; Camera() is what keeps it from being used
// later. The check depends on RequiredClass, so a type that returns null there binds without a
// message.
void CameraBehavior::SetElement(CoursewareElement* target) {
  CoursewareBehavior::SetElement(target);
  const char* required = RequiredClass();
  if (!required) return;
  std::string message = Described("camera behaviour", id);
  if (!target) {
    message += ": no element \"";
    message += elementId;
    message += "\"; it moves no camera";
    core::Log::error(message);
  } else if (!Accepts(*target)) {
    message += ": element \"";
    message += elementId;
    message += "\" is not a ";
    message += required;
    message += "; it moves no camera";
    core::Log::error(message);
  }
}

// Overrides narrow this to the concrete class they drive, and Camera() asks the override, not this
// base version.
bool CameraBehavior::Accepts(const CoursewareElement& target) const {
  return dynamic_cast<const VirtualCameraElement*>(&target) != nullptr;
}

// Kept apart from ParseJson, so calling ParseJson alone leaves Priority as it was.
void CameraBehavior::ReadPriority(const nlohmann::json& item) {
  Priority = JsonDataExtension::ParseData<int>(item, "priority", kDefaultPriority);
}

// Accepts is virtual, so a non-null result is already of the class the concrete shot needs. The
// track and follow shots rely on this when they static_cast the result; loosening their Accepts
// would make those casts undefined.
VirtualCameraElement* CameraBehavior::Camera() const {
  if (!element || !Accepts(*element)) return nullptr;
  return dynamic_cast<VirtualCameraElement*>(element);
}

BehaviorState CameraBehavior::StateFor(RefreshState refresh) {
  return refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
}

// ---- FixedCameraBehavior ----

FixedCameraBehavior::FixedCameraBehavior(const nlohmann::json& item) : CameraBehavior(item) {
  ParseJson(item);
  ReadPriority(item);
}
FixedCameraBehavior::FixedCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, int priority)
    : CameraBehavior(startFrame, endFrame, element) {
  Priority = priority;
}
FixedCameraBehavior::FixedCameraBehavior(int startFrame, int endFrame, std::string elementId, int priority)
    : CameraBehavior(startFrame, endFrame, std::move(elementId)) {
  Priority = priority;
}

void FixedCameraBehavior::Refresh(RefreshState refresh, int) {
  if (VirtualCameraElement* camera = Camera()) camera->SetActive(true);
  state = StateFor(refresh);
}

// Unlike the pose and follow shots, which leave their camera active when they stop, this one
// switches it off.
void FixedCameraBehavior::Stop(int) {
  if (VirtualCameraElement* camera = Camera()) camera->SetActive(false);
  state = BehaviorState::Sleep;
}

glm::vec3 FixedCameraBehavior::GetPosition() const { return PositionOf(Camera()); }
glm::quat FixedCameraBehavior::GetRotation() const { return RotationOf(Camera()); }

// ---- PoseCameraBehavior ----

PoseCameraBehavior::PoseCameraBehavior(const nlohmann::json& item) : CameraBehavior(item) {
  // A virtual call made while a base is being constructed cannot reach this class's override, so
  // the parsing has to be started from this constructor.
  ParseJson(item);
  ReadPriority(item);
}
// ParentId is taken from the parent so that id and pointer agree: Refresh goes under the parent
// only when both are set.
PoseCameraBehavior::PoseCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, glm::vec3 position,
                                       glm::quat rotation, ObjectElement* parent, int priority)
    : CameraBehavior(startFrame, endFrame, element),
      Position(position),
      Rotation(rotation),
      ParentId(parent ? parent->id : std::string()),
      Parent(parent) {
  Priority = priority;
}
PoseCameraBehavior::PoseCameraBehavior(int startFrame, int endFrame, std::string elementId, glm::vec3 position,
                                       glm::quat rotation, std::string parentId, int priority)
    : CameraBehavior(startFrame, endFrame, std::move(elementId)),
      Position(position),
      Rotation(rotation),
      ParentId(std::move(parentId)) {
  Priority = priority;
}

void PoseCameraBehavior::ParseJson(const nlohmann::json& item) {
  CameraBehavior::ParseJson(item);
  // A shot without its pose still shows its camera: a missing text is
  // logged and reads as the origin or no turn.
  for (const char* key : {"position", "rotation"}) {
    if (JsonDataExtension::ContainsKey(item, key)) continue;
    std::string message = Described("PoseCameraBehavior", id);
    message += ": no \"";
    message += key;
    message += "\"";
    core::Log::error(message);
  }
  // An absent key leaves the member untouched, which on a new object is the default origin or
  // identity. ParentId below is different: its absence resets it to empty.
  if (JsonDataExtension::ContainsKey(item, "position"))
    Position = StringExtension::ToVector3(JsonDataExtension::ParseData<std::string>(item, "position", ""));
  if (JsonDataExtension::ContainsKey(item, "rotation"))
    Rotation = StringExtension::ToQuaternion(JsonDataExtension::ParseData<std::string>(item, "rotation", ""));
  ParentId = JsonDataExtension::ParseData<std::string>(item, "parentId", std::string());
}

void PoseCameraBehavior::Refresh(RefreshState refresh, int) {
  // Set before the early returns, so the shot counts as active even with no camera to move.
  state = StateFor(refresh);
  VirtualCameraElement* camera = Camera();
  if (!camera) return;
  camera->SetActive(true);
  engine::Transform* transform = camera->GetTransform();
  if (!transform) return;
  engine::SceneObject* parentObject = HasParent() && Parent ? Parent->GetSceneObject() : nullptr;
  // Parenting comes first because the position is local to the new parent: with an unrotated,
  // unscaled parent at (5, 0, 0), a Position of (0, 2, 0) puts the camera at (5, 2, 0). If
  // setParent reports failure, the same numbers are used as a world pose below.
  if (parentObject && transform->setParent(&parentObject->transform(), true)) {
    transform->setLocalPosition(Position);
    transform->setRotation(Rotation);
    return;
  }
  camera->SetPose(Position, Rotation);
}

void PoseCameraBehavior::Stop(int) { state = BehaviorState::Sleep; }

// Gives one entry even when the id is empty, matching SetElements, which reads just the front of
// its list.
std::vector<std::string> PoseCameraBehavior::GetElementIds() const { return {ParentId}; }

// An empty list, a null entry and an element of another kind all end as a null Parent. ParentId is
// kept, so HasParent stays true and Refresh must test the pointer as well.
void PoseCameraBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  Parent = elements.empty() ? nullptr : dynamic_cast<ObjectElement*>(elements.front());
  if (HasParent() && !Parent) {
    std::string message = Described("PoseCameraBehavior", id);
    message += ": \"parentId\" ";
    message += ParentId;
    message += " names no object element; the camera is posed in the world";
    core::Log::error(message);
  }
}

// ---- PathCameraBehavior ----

PathCameraBehavior::PathCameraBehavior(const nlohmann::json& item) : CameraBehavior(item) {
  ParseJson(item);
  ReadPriority(item);
}
PathCameraBehavior::PathCameraBehavior(int startFrame, int endFrame, CoursewareElement* element,
                                       std::vector<glm::vec3> positions, std::vector<glm::quat> rotations,
                                       int priority)
    : CameraBehavior(startFrame, endFrame, element), Positions(std::move(positions)), Rotations(std::move(rotations)) {
  Priority = priority;
}
PathCameraBehavior::PathCameraBehavior(int startFrame, int endFrame, std::string elementId,
                                       std::vector<glm::vec3> positions, std::vector<glm::quat> rotations,
                                       int priority)
    : CameraBehavior(startFrame, endFrame, std::move(elementId)),
      Positions(std::move(positions)),
      Rotations(std::move(rotations)) {
  Priority = priority;
}

// A glide moves the camera's transform, which this behaviour does not own, so it is ended here
// rather than left to run on after its shot is gone.
PathCameraBehavior::~PathCameraBehavior() { KillTweens(); }

void PathCameraBehavior::ParseJson(const nlohmann::json& item) {
  CameraBehavior::ParseJson(item);
  KeyPoses poses = ReadKeyPoses(item, "PathCameraBehavior", id);
  Positions = std::move(poses.positions);
  Rotations = std::move(poses.rotations);
  // A shot needs its two key poses; with fewer every refresh would read
  // past the end of the arrays.
  if (!HasPoses()) {
    // Thrown from the document constructor, this means no object is made. The constructors taking
    // vectors make no such check, which is why Refresh tests HasPoses again.
    std::string message = "PathCameraBehavior needs two positions and two rotations: ";
    message += id;
    throw MalformedItemError(message);
  }
}

bool PathCameraBehavior::Accepts(const CoursewareElement& target) const {
  return dynamic_cast<const SimpleCameraElement*>(&target) != nullptr;
}

// Call only with two positions and two rotations present, as the indexing is unchecked. With t =
// 0.25 between (0, 0, 0) and (4, 0, 0) the camera stands at (1, 0, 0).
void PathCameraBehavior::PoseAt(float t) {
  if (VirtualCameraElement* camera = Camera())
    camera->SetPose(Positions[0] + (Positions[1] - Positions[0]) * t, engine::nlerp(Rotations[0], Rotations[1], t));
}

void PathCameraBehavior::Refresh(RefreshState refresh, int frame) {
  VirtualCameraElement* camera = Camera();
  if (camera) camera->SetActive(true);
  if (!camera || !HasPoses()) {
    state = StateFor(refresh);
    return;
  }
  const float t = GetProgress(frame);
  if (refresh == RefreshState::Drag) {
    // A jump: a glide still running would pull the camera away from the
    // pose of this frame on the next tween step.
    KillTweens();
    PoseAt(t);
    state = BehaviorState::Drag;
    return;
  }
  // Tested before the Play check below, so a glide still under way is cut and the camera lands
  // exactly on the end pose, whatever the tween's clock has reached.
  if (t >= 1.0f) {
    KillTweens();
    camera->SetPose(Positions[1], Rotations[1]);
    state = BehaviorState::Play;
    return;
  }
  if (state == BehaviorState::Play) return;   // the glide started earlier goes on
  PoseAt(t);
  // Widened before subtracting, so extreme frame numbers cannot overflow an int.
  const double frames = static_cast<double>(endFrame) - static_cast<double>(startFrame);
  // The glide covers just what is left of the range: at t = 0.2 in a shot of frames 100 to 150 it
  // lasts 0.8 * 50 * 0.1 = 4 seconds.
  TweenTo(Rotations[1], Positions[1], static_cast<float>((1.0 - t) * frames * kSecondsPerFrame));
  state = BehaviorState::Play;
}

void PathCameraBehavior::Stop(int) {
  // Also a glide left paused: nothing must resume it once the shot is over.
  KillTweens();
  state = BehaviorState::Sleep;
}

void PathCameraBehavior::Pause() {
  if (MoveTween) MoveTween->pause();
  if (RotateTween) RotateTween->pause();
  state = BehaviorState::Sleep;
}

// The state stays Sleep, so the next Play refresh before the end poses the camera for its frame
// and replaces the resumed glide with a new one of the remaining length.
void PathCameraBehavior::Resume() {
  if (MoveTween) MoveTween->play();
  if (RotateTween) RotateTween->play();
}

glm::vec3 PathCameraBehavior::GetPosition() const { return Positions.empty() ? glm::vec3(0.0f) : Positions.back(); }
glm::quat PathCameraBehavior::GetRotation() const {
  return Rotations.empty() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : Rotations.back();
}

// The old glide is killed even when there is no transform to start a new one on. Both tweens get
// the same duration, so move and turn arrive together, and linear easing keeps the played position
// in line with the straight interpolation PoseAt uses for a dragged frame.
void PathCameraBehavior::TweenTo(glm::quat rotation, glm::vec3 position, float seconds) {
  KillTweens();
  VirtualCameraElement* camera = Camera();
  engine::Transform* transform = camera ? camera->GetTransform() : nullptr;
  if (!transform) return;
  MoveTween = tween::moveTo(*transform, position, seconds);
  MoveTween->setEase(tween::Ease::Linear);
  // rotateTo is given Euler angles, so the quaternion is normalised before the conversion.
  RotateTween = tween::rotateTo(*transform, engine::eulerFromQuat(engine::normalizedOrIdentity(rotation)), seconds);
  RotateTween->setEase(tween::Ease::Linear);
}

// The pointers are cleared even for tweens that have already finished, so a later Pause or Resume
// finds nothing to act on.
void PathCameraBehavior::KillTweens() {
  if (MoveTween && MoveTween->isActive()) MoveTween->kill();
  if (RotateTween && RotateTween->isActive()) RotateTween->kill();
  MoveTween.reset();
  RotateTween.reset();
}

// ---- TrackCameraBehavior ----

TrackCameraBehavior::TrackCameraBehavior(const nlohmann::json& item) : CameraBehavior(item) {
  ParseJson(item);
  ReadPriority(item);
}
TrackCameraBehavior::TrackCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, int priority)
    : CameraBehavior(startFrame, endFrame, element) {
  Priority = priority;
}
TrackCameraBehavior::TrackCameraBehavior(int startFrame, int endFrame, std::string elementId, int priority)
    : CameraBehavior(startFrame, endFrame, std::move(elementId)) {
  Priority = priority;
}

bool TrackCameraBehavior::Accepts(const CoursewareElement& target) const {
  return dynamic_cast<const TrackCameraElement*>(&target) != nullptr;
}

void TrackCameraBehavior::Refresh(RefreshState refresh, int frame) {
  auto* track = static_cast<TrackCameraElement*>(Camera());
  if (track) track->SetActive(true);
  if (refresh == RefreshState::Drag) {
    if (track) {
      // Stopped before the progress is set, or a running dolly would carry the camera on from the
      // dragged frame.
      track->StopDolly();
      track->SetPathProgress(GetProgress(frame), true);
    }
    state = BehaviorState::Drag;
    return;
  }
  if (state == BehaviorState::Play) return;   // the dolly runs on its own clock
  if (track) {
    // Placed before starting, so a shot entered midway rides on from the matching point of the
    // path instead of its beginning.
    track->SetPathProgress(GetProgress(frame), true);
    track->StartDolly();
  }
  state = BehaviorState::Play;
}

// For a shot of frames 10 to 30, stopping at 5 returns the camera to the path's start and at 35
// sends it to the end; stopping at 10, 20 or 30 leaves it where the dolly halted.
void TrackCameraBehavior::Stop(int frame) {
  if (auto* track = static_cast<TrackCameraElement*>(Camera())) {
    track->StopDolly();
    if (frame < startFrame) track->SetPathProgress(0, true);
    else if (frame > endFrame) track->SetPathProgress(1, true);
  }
  state = BehaviorState::Sleep;
}

// Sleep makes the next Play refresh set the progress from its frame again and call StartDolly,
// rather than return early as it does in Play.
void TrackCameraBehavior::Pause() {
  if (auto* track = static_cast<TrackCameraElement*>(Camera())) track->PauseDolly();
  state = BehaviorState::Sleep;
}

void TrackCameraBehavior::Resume() {
  if (auto* track = static_cast<TrackCameraElement*>(Camera())) track->ResumeDolly();
}

glm::vec3 TrackCameraBehavior::GetPosition() const {
  auto* track = static_cast<TrackCameraElement*>(Camera());
  return track ? track->GetPathEndPosition() : glm::vec3(0.0f);
}

glm::quat TrackCameraBehavior::GetRotation() const { return RotationOf(Camera()); }

// ---- FollowCameraBehavior ----

FollowCameraBehavior::FollowCameraBehavior(const nlohmann::json& item) : CameraBehavior(item) {
  ParseJson(item);
  ReadPriority(item);
}
FollowCameraBehavior::FollowCameraBehavior(int startFrame, int endFrame, CoursewareElement* element,
                                           AnimalElement* follow, int priority)
    : CameraBehavior(startFrame, endFrame, element), FollowId(follow ? follow->id : std::string()), Follow(follow) {
  Priority = priority;
}
FollowCameraBehavior::FollowCameraBehavior(int startFrame, int endFrame, std::string elementId,
                                           std::string followId, int priority)
    : CameraBehavior(startFrame, endFrame, std::move(elementId)), FollowId(std::move(followId)) {
  Priority = priority;
}

void FollowCameraBehavior::ParseJson(const nlohmann::json& item) {
  CameraBehavior::ParseJson(item);
  FollowId = JsonDataExtension::ParseData<std::string>(item, "followId", std::string());
}

bool FollowCameraBehavior::Accepts(const CoursewareElement& target) const {
  return dynamic_cast<const FollowCameraElement*>(&target) != nullptr;
}

// Nothing is placed here: the follow target was handed to the camera in SetElements, and this step
// just makes that camera the active one.
void FollowCameraBehavior::Refresh(RefreshState refresh, int) {
  if (VirtualCameraElement* camera = Camera()) camera->SetActive(true);
  state = StateFor(refresh);
}

void FollowCameraBehavior::Stop(int) { state = BehaviorState::Sleep; }

glm::vec3 FollowCameraBehavior::GetPosition() const { return PositionOf(Camera()); }
glm::quat FollowCameraBehavior::GetRotation() const { return RotationOf(Camera()); }

std::vector<std::string> FollowCameraBehavior::GetElementIds() const { return {FollowId}; }

// An empty FollowId is logged too, unlike an empty parent id on a pose shot, since a follow shot
// has no meaning without a character. In that case the camera's own target is left unchanged.
void FollowCameraBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  Follow = elements.empty() ? nullptr : dynamic_cast<AnimalElement*>(elements.front());
  if (!Follow) {
    std::string message = Described("FollowCameraBehavior", id);
    message += ": \"followId\" ";
    message += FollowId;
    message += " names no character; the camera follows nothing";
    core::Log::error(message);
    return;
  }
  // The camera must be bound through SetElement before this runs; with none bound, Follow is
  // stored but no camera receives it.
  if (auto* camera = static_cast<FollowCameraElement*>(Camera())) camera->SetFollowTarget(Follow);
}
