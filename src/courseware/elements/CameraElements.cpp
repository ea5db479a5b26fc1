/*
 * Builds the cameras of a courseware: a main camera with a brain and a front camera on top, and
 * virtual cameras that stand for single shots. The shots share one engine-wide solo slot: showing
 * a virtual camera element fills it, and unloading the main camera empties it. A shot drives the
 * picture only while the brain is enabled, which it is not right after loading. Loading a virtual
 * camera element goes through CreateCamera, which the follow and track kinds extend with a rig on
 * a target or a dolly on a named path. The dolly is moved either to a given progress or step by
 * step from a timer.
 */
#include "courseware/elements/CameraElements.h"

#include "courseware/elements/CharacterElements.h"
#include "framework/utils/JsonDataExtension.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/DollyPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/VirtualCamera.h"

namespace {

constexpr float kNearClip = 0.1f;
constexpr float kFrontCameraDepth = 9;

// The mask of a single named layer, so that masks can be joined with | and taken out with ~.
std::uint32_t LayerBit(const char* name) { return engine::Layers::maskOf(engine::Layers::nameToLayer(name)); }

std::string Named(const char* prefix, const std::string& id) {
  std::string name = prefix;
  name += id;
  return name;
}

}  // namespace

// ---- MainCameraElement ----

void MainCameraElement::Load(int, CompleteCallback onComplete, ProgressCallback) {
  engine::SceneObject& object = engine::Engine::current().createObject("MainCamera");
  SetSceneObject(&object);
  MoveToFirstScene();
  object.setTag("MainCamera");
  auto& camera = object.addComponent<engine::Camera>();
  camera.setFieldOfView(static_cast<float>(FieldOfView));
  camera.setNearClipPlane(kNearClip);
  // RenderFront is left out here because the front camera draws it; drawn by both, its objects
  // would appear twice.
  camera.setCullingMask(engine::Layers::kEverything & ~(LayerBit("UI") | LayerBit("RenderFront") | LayerBit("RenderMiddle")));
  camera.setClearFlags(engine::CameraClearFlags::Skybox);
  MainCamera = &camera;
  auto& brain = object.addComponent<engine::CameraBrain>();
  // A zero-length cut: a newly chosen shot takes over at once, without a glide from the previous
  // one.
  brain.defaultBlend = engine::CameraBlend{engine::CameraBlend::Style::Cut, 0.0f};
  Brain = &brain;
  // Needs the scene object set above, since the front camera becomes its child; without one
  // CreateFrontCamera returns and makes nothing.
  CreateFrontCamera();
  // The scene is seen from the camera's own pose until the timeline's first
  // refresh has placed the shots.
  SetBrainEnabled(false);
  // Set before the callback, so that whoever is told of the completion already finds the element
  // loaded.
  state = ElementState::Loaded;
  if (onComplete) onComplete(*this);
}

void MainCameraElement::CreateFrontCamera() {
  engine::SceneObject* main = GetSceneObject();
  if (!main) return;
  engine::SceneObject& front = engine::Engine::current().createObject("FrontCamera");
  front.transform().setParent(&main->transform(), false);
  // A zero local pose, together with the same field of view as the main camera, keeps both
  // pictures aligned wherever the main camera moves.
  front.transform().setLocalPosition(glm::vec3(0.0f));
  front.transform().setLocalEulerAngles(glm::vec3(0.0f));
  auto& camera = front.addComponent<engine::Camera>();
  camera.setFieldOfView(static_cast<float>(FieldOfView));
  camera.setNearClipPlane(kNearClip);
  camera.setCullingMask(LayerBit("RenderFront"));
  // Keeps the colours already drawn and clears only depth, so scene geometry cannot cover the
  // front layer.
  camera.setClearFlags(engine::CameraClearFlags::DepthOnly);
  camera.setDepth(kFrontCameraDepth);
  FrontCamera = &front;
}

void MainCameraElement::Unload(bool async, CompleteCallback callback) {
  // The slot is static and not owned by this element, so it is emptied whichever element filled
  // it.
  engine::VirtualCamera::setSolo(nullptr);
  GetTransform();   // logs an object that is already gone
  ObjectElement::Unload(async, std::move(callback));
  MainCamera.reset();
  FrontCamera.reset();
  Brain.reset();
}

void MainCameraElement::SetBrainEnabled(bool enabled) {
  if (engine::CameraBrain* brain = Brain.get()) brain->setEnabled(enabled);
}

engine::Camera* MainCameraElement::GetMainCamera() const { return MainCamera.get(); }
void MainCameraElement::SetMainCamera(engine::Camera* camera) { MainCamera = camera; }
engine::CameraBrain* MainCameraElement::GetBrain() const { return Brain.get(); }
engine::SceneObject* MainCameraElement::GetFrontCamera() const { return FrontCamera.get(); }

// A solo camera alone is not enough: with the brain disabled the picture still comes from the main
// camera's own pose.
bool MainCameraElement::IsVirtualCameraDriven() const {
  const engine::CameraBrain* brain = Brain.get();
  return brain && brain->enabled() && engine::VirtualCamera::solo() != nullptr;
}

// ---- VirtualCameraElement ----

VirtualCameraElement::~VirtualCameraElement() = default;

// Completes before it returns. A second load keeps a camera that is still alive, because
// CreateCamera then does nothing.
void VirtualCameraElement::Load(int, CompleteCallback onComplete, ProgressCallback) {
  CreateCamera();
  state = ElementState::Loaded;
  if (onComplete) onComplete(*this);
}

// A camera already being destroyed counts as none, so a repeated unload destroys nothing twice.
// The callback runs only for an async unload.
void VirtualCameraElement::Unload(bool async, CompleteCallback callback) {
  if (engine::VirtualCamera* camera = GetVirtualCamera()) {
    engine::SceneObject& object = camera->sceneObject();
    if (!object.isDestroying()) object.engine().destroy(object);
  }
  VirtualCamera.reset();
  state = ElementState::NotLoaded;
  if (async && callback) callback(*this);
}

void VirtualCameraElement::SetActive(bool active) {
  // Hiding leaves the camera solo: the picture keeps its last shot until
  // another camera is shown.
  if (!active) return;
  if (engine::VirtualCamera* camera = GetVirtualCamera()) engine::VirtualCamera::setSolo(camera);
}

void VirtualCameraElement::CreateCamera() {
  if (GetVirtualCamera()) return;
  engine::SceneObject& object = engine::Engine::current().createObject(CameraObjectName());
  VirtualCamera = &object.addComponent<engine::VirtualCamera>();
}

void VirtualCameraElement::SetPose(glm::vec3 position, glm::quat rotation) {
  if (engine::Transform* transform = GetTransform()) {
    transform->setPosition(position);
    transform->setRotation(rotation);
  }
}

engine::Transform* VirtualCameraElement::GetTransform() const {
  engine::VirtualCamera* camera = GetVirtualCamera();
  return camera ? &camera->transform() : nullptr;
}

// A camera also counts as gone while it or its object is being destroyed, though the weak
// reference may still resolve. CreateCamera can then make a new one.
engine::VirtualCamera* VirtualCameraElement::GetVirtualCamera() const {
  engine::VirtualCamera* camera = VirtualCamera.get();
  return camera && !camera->isDestroying() && !camera->sceneObject().isDestroying() ? camera : nullptr;
}

// ---- SimpleCameraElement / FollowCameraElement ----

std::string SimpleCameraElement::CameraObjectName() const { return Named("Svcam", id); }

std::string FollowCameraElement::CameraObjectName() const { return Named("Fvcam", id); }

void FollowCameraElement::CreateCamera() {
  // Read before the base call, after which a camera exists either way. Only a new camera is rigged
  // here, which serves a target that was set before loading.
  const bool made = GetVirtualCamera() == nullptr;
  VirtualCameraElement::CreateCamera();
  if (AnimalElement* target = m_target.get(); made && target) Rig(*target);
}

// Works before or after loading: without a camera Rig returns at once and CreateCamera rigs later
// from the remembered target. Null keeps the earlier target.
void FollowCameraElement::SetFollowTarget(AnimalElement* target) {
  if (!target) return;
  m_target = target;
  Rig(*target);
}

void FollowCameraElement::Rig(AnimalElement& target) {
  engine::VirtualCamera* camera = GetVirtualCamera();
  engine::SceneObject* object = target.GetSceneObject();
  if (!camera || !object) return;
  // The extents are half sizes, so this is the full height: extents.y of 0.8 gives h = 1.6 and an
  // offset of (0, 1.6, 3.2). It is measured only here, so a later change of size needs a new Rig.
  const float h = target.GetBounds().extents.y * 2.0f;
  camera->setFollow(&object->transform());
  engine::Transform* head = nullptr;
  if (auto* humanoid = dynamic_cast<HumanoidElement*>(&target)) head = humanoid->GetHeadTransform();
  // Targets that are not humanoid, or have no head transform, are looked at by their object's own
  // transform.
  camera->setLookAt(head ? head : &object->transform());
  engine::Transposer& body = camera->addTransposer();
  body.followOffset = glm::vec3(0.0f, h, 2.0f * h);
  body.xDamping = 0;
  body.zDamping = 0;
  body.yawDamping = 0;
  camera->addHardLookAt();
}

// ---- TrackCameraElement ----

TrackCameraElement::TrackCameraElement(std::string id) : VirtualCameraElement(std::move(id)) {}

TrackCameraElement::TrackCameraElement(const nlohmann::json& item)
    : VirtualCameraElement(item), PathName(JsonDataExtension::ParseData<std::string>(item, "pathName", "")) {}

TrackCameraElement::~TrackCameraElement() { StopDolly(); }

std::string TrackCameraElement::CameraObjectName() const { return Named("Tkvcam", id); }

engine::TrackedDolly* TrackCameraElement::GetDolly() const {
  engine::VirtualCamera* camera = GetVirtualCamera();
  return camera ? camera->bodyAs<engine::TrackedDolly>() : nullptr;
}

// The check is repeated ahead of the base call, so that an existing camera does not get a second
// dolly.
void TrackCameraElement::CreateCamera() {
  if (GetVirtualCamera()) return;
  VirtualCameraElement::CreateCamera();
  engine::VirtualCamera* camera = GetVirtualCamera();
  engine::TrackedDolly& dolly = camera->addTrackedDolly();
  engine::DollyPath* path = FindPath();
  dolly.setPath(path);
  if (path) {
    camera->transform().setEulerAngles(path->orientation());
  } else {
    std::string message = "TrackCameraElement ";
    message += id;
    message += ": no dolly path named \"";
    message += PathName;
    message += "\" in the loaded scenes";
    core::Log::error(message);
  }
  // Puts the camera at the start of the path immediately instead of at the next update; does
  // nothing when no path was found.
  SetPathProgress(0, true);
}

void TrackCameraElement::Unload(bool async, CompleteCallback callback) {
  // The timer goes first, so no tick is left to move a dolly whose camera is being destroyed.
  StopDolly();
  VirtualCameraElement::Unload(async, std::move(callback));
}

// Only a hit is kept. After a miss, or once the kept path is being destroyed, the next call
// searches again, so a path from a scene loaded later is still found.
engine::DollyPath* TrackCameraElement::FindPath() {
  if (engine::DollyPath* cached = Path.get(); cached && !cached->isDestroying()) return cached;
  engine::DollyPath* found = PathName.empty() ? nullptr : engine::DollyPath::find(PathName);
  Path = found;
  return found;
}

float TrackCameraElement::GetPathSpeed() {
  const engine::DollyPath* path = FindPath();
  // Written as a negated comparison so that zero, negative and NaN durations all give speed 0
  // rather than a bad division. A path with maxPosition 4 and duration 8 gives 0.5 per second.
  if (!path || !(path->duration() > 0)) return 0;
  return path->maxPosition() / path->duration();
}

// Without a path the camera's present position stands in for the end, and without a camera the
// origin.
glm::vec3 TrackCameraElement::GetPathEndPosition() {
  if (const engine::DollyPath* path = FindPath()) return path->evaluatePosition(path->maxPosition());
  const engine::Transform* transform = GetTransform();
  return transform ? transform->position() : glm::vec3(0.0f);
}

void TrackCameraElement::SetPathProgress(float progress, bool updateNow) {
  engine::TrackedDolly* dolly = GetDolly();
  const engine::DollyPath* path = FindPath();
  if (!dolly || !path) return;
  if (dolly->path() != path) dolly->setPath(FindPath());   // a path that came with a later scene
  // Progress is a share of the path, not clamped here: 0.25 on a path with maxPosition 4 gives
  // position 1.
  dolly->setPathPosition(path->maxPosition() * progress);
  if (updateNow) GetVirtualCamera()->updateStateNow();
}

void TrackCameraElement::AdvanceDolly() {
  engine::TrackedDolly* dolly = GetDolly();
  if (!dolly) return;
  const int frame = engine::Time::frameCount();
  // One step per engine frame, however often this is called; a second call in the same frame would
  // otherwise add the same frame time again.
  if (frame == m_lastAdvanceFrame) return;
  m_lastAdvanceFrame = frame;
  // The step is the frame's unscaled duration times the speed, so the time scale does not affect
  // it: 0.5 per second over 0.02 s adds 0.01.
  dolly->addPathPosition(GetPathSpeed() * static_cast<float>(engine::Time::unscaledDeltaTime()));
}

void TrackCameraElement::StartDolly() {
  // A paused timer still exists, so a start does nothing then; ResumeDolly is what sets it going
  // again.
  if (DollyTimer) return;
  // The timer's callback holds the element weakly, so a tick that comes after its destruction does
  // nothing.
  core::WeakRef<TrackCameraElement> self(this);
  DollyTimer = Timer::Register(
      kDollyTickSeconds,
      [self] {
        if (TrackCameraElement* element = self.get()) element->OnDollyTick();
      },
      true, nullptr, true);
}

void TrackCameraElement::StopDolly() {
  if (!DollyTimer) return;
  Timer::Cancel(DollyTimer);
  // Forgetting the handle is what lets StartDolly register a new timer.
  DollyTimer.reset();
}

void TrackCameraElement::PauseDolly() {
  if (DollyTimer) Timer::Pause(DollyTimer);
}

void TrackCameraElement::ResumeDolly() {
  if (DollyTimer) Timer::Resume(DollyTimer);
}

// Each tick adds to wherever the dolly stands, so the ride goes on from a position set by
// SetPathProgress.
void TrackCameraElement::OnDollyTick() { AdvanceDolly(); }
