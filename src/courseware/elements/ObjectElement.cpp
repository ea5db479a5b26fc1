/*
 * Turns a downloaded package into a scene object and gives behaviours the means to show, place,
 * turn, highlight and tween it. LoadFromPackage requests the package, OnPackageArrived builds and
 * poses the object and reports the outcome, and Unload undoes it all; a ticket keeps late arrivals
 * out. The object is held by a weak reference, so methods fetch it anew through GetSceneObject or
 * GetTransform and do nothing when it is gone. Pose tweens are held by handles that are cleared
 * when a tween ends or is stopped.
 */
#include "courseware/elements/ObjectElement.h"

#include <cmath>
#include <utility>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/SceneObjectExtension.h"
#include "framework/utils/StringExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HighlightEffect.h"
#include "platform/engine/Layers.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "world/JoyVo.h"

namespace {

// Drag and stick turns scale their input by these (degrees per second per unit).
constexpr float kDragSpeed = 1.5f;
// Far lower than the drag factor because it is multiplied by the whole remaining angle, not by an
// input value.
constexpr float kStickSpeed = 0.2f;
// The stick leaves an object alone within this angle of its direction.
constexpr float kStickDeadAngle = 5.0f;

bool nearZero(float value) { return std::fabs(value) < 1e-6f; }

}  // namespace

ObjectElement::ObjectElement(std::string id) : CoursewareElement(std::move(id)) {}

// Position and Rotation are replaced only when their key exists, so the class defaults survive a
// document without them. The values are merely stored here; SetPose applies them once the object
// is built.
ObjectElement::ObjectElement(const nlohmann::json& item) : CoursewareElement(item) {
  if (JsonDataExtension::ContainsKey(item, "position"))
    Position = StringExtension::ToVector3(JsonDataExtension::ParseData<std::string>(item, "position", ""));
  if (JsonDataExtension::ContainsKey(item, "rotation"))
    Rotation = StringExtension::ToQuaternion(JsonDataExtension::ParseData<std::string>(item, "rotation", ""));
  CanEdit = JsonDataExtension::ParseData<bool>(item, "canEdit", false);
}

ObjectElement::~ObjectElement() {
  // Whatever the pose tweens would call back into goes with the element.
  StopTweens();
}

// --- loading and unloading --------------------------------------------------

void ObjectElement::LoadFromPackage(bool scrambled, bool withBoundsAndLayers, CompleteCallback onComplete,
                                    ProgressCallback onUpdate) {
  this->onComplete = std::move(onComplete);
  state = ElementState::Loading;
  // Each load takes a new number, and Unload raises the counter as well. A load with ticket 1,
  // unloaded and loaded again, waits for ticket 3; the first package still carries 1 and is
  // ignored.
  const int ticket = ++m_loadTicket;
  core::WeakRef<ObjectElement> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      url, true, scrambled,
      [self, ticket, withBoundsAndLayers](std::shared_ptr<engine::ContentPackage> package) {
        ObjectElement* element = self.get();
        // Unloaded (or loaded again) while the package was on its way: it
        // belongs to nobody now, and building it would leave an object
        // that no unload removes.
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        element->OnPackageArrived(std::move(package), withBoundsAndLayers);
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

// Null covers a package that did not arrive, one without a template and a template that cannot be
// built. The object is only named and remembered here; layer, pose and state are left to the
// caller.
engine::SceneObject* ObjectElement::BuildFromPackage(std::shared_ptr<engine::ContentPackage> package) {
  if (!package) return nullptr;
  // Kept even when nothing can be built from it, so that Unload releases it.
  Packages.push_back(package);
  const engine::ContentAsset* asset = package->firstOfType(engine::ContentAssetType::Template);
  engine::SceneObject* object = asset ? TemplateInstance::Instantiate(*package, asset->name) : nullptr;
  if (!object) {
    core::Log::error(core::format("{0} holds no object template that can be built", url));
    return nullptr;
  }
  object->setName(name);
  SceneObject = object;
  return object;
}

void ObjectElement::OnPackageArrived(std::shared_ptr<engine::ContentPackage> package, bool withBoundsAndLayers) {
  if (BuildFromPackage(std::move(package))) {
    // Bounds are measured before SetPose, so they describe the object at the pose it was built
    // with, not at the document's pose.
    if (withBoundsAndLayers) {
      ComputeBounds();
      RestoreLayer();
    }
    SetPose(Position, Rotation);
    // Set before the callback at the end, which therefore reads the outcome from the state.
    state = ElementState::Loaded;
  } else {
    state = ElementState::LoadFailed;
  }
  // A copy: the callback may end this element's owner.
  CompleteCallback callback = onComplete;
  if (callback) callback(*this);
}

void ObjectElement::Unload(bool async, CompleteCallback callback) {
  ++m_loadTicket;   // a package still on its way is dropped on arrival
  // The object is destroyed before its packages are unloaded, because it was built from their
  // content. An object already on its way out is not destroyed twice.
  if (engine::SceneObject* object = SceneObject.get(); object && !object->isDestroying())
    object->engine().destroy(*object);
  SceneObject.reset();
  for (const auto& package : Packages)
    if (package) package->unload(true);
  Packages.clear();
  state = ElementState::NotLoaded;
  if (async && callback) callback(*this);
}

void ObjectElement::SetActive(bool active) {
  engine::SceneObject* object = GetSceneObject();
  // Compares the object's own flag, so the call also takes effect while a parent is hidden: the
  // object then appears or stays away as soon as the parent is shown.
  if (object && object->activeSelf() != active) object->setActive(active);
}

// --- the object ---------------------------------------------------------------

engine::SceneObject* ObjectElement::GetSceneObject() const {
  // Destruction can be pending while the reference still resolves; such an object counts as gone,
  // so callers do not change it any more.
  engine::SceneObject* object = SceneObject.get();
  return object && !object->isDestroying() ? object : nullptr;
}

void ObjectElement::SetSceneObject(engine::SceneObject* object) { SceneObject = object; }

// Logs an error when the object is missing, unlike GetSceneObject, which stays silent. Use the
// latter where a missing object is an ordinary case.
engine::Transform* ObjectElement::GetTransform() const {
  engine::SceneObject* object = GetSceneObject();
  if (!object) {
    core::Log::error(core::format("{0} scene object is missing", url));
    return nullptr;
  }
  return &object->transform();
}

engine::Transform* ObjectElement::FindChild(const std::string& childName) const {
  engine::SceneObject* object = GetSceneObject();
  return object ? SceneObjectExtension::FindRecursively(object->transform(), childName) : nullptr;
}

bool ObjectElement::ContainsObject(const engine::SceneObject& object) const {
  engine::SceneObject* own = GetSceneObject();
  return own && SceneObjectExtension::ContainsSceneObject(*own, &object);
}

void ObjectElement::ComputeBounds() {
  // Serves as the logged check for a missing object; after it, GetSceneObject can be dereferenced.
  if (!GetTransform()) return;
  Bounds = SceneObjectExtension::GetEncapsulateBounds(*GetSceneObject());
}

void ObjectElement::MoveToFirstScene() {
  // A root object of the first loaded scene, not kept across scene loads:
  // unloading an additive courseware scene leaves it.
  engine::Transform* transform = GetTransform();
  if (!transform) return;
  // Detached first, so that it is a root object by the time it changes scenes.
  transform->setParent(nullptr, true);
  engine::SceneObject& object = transform->sceneObject();
  object.engine().moveObjectToScene(object, object.engine().scenes().sceneAt(0));
}

// --- highlight and layers -----------------------------------------------------

void ObjectElement::SetHighlight(HighlightMode mode) {
  engine::Transform* transform = GetTransform();
  // Without an object the mode is not remembered, so the same request still works once an object
  // exists. An unchanged mode returns before any component is touched.
  if (!transform || mode == Highlight) return;
  Highlight = mode;
  engine::SceneObject& object = transform->sceneObject();
  engine::Camera* camera = engine::Camera::main();
  auto show = [&](glm::vec4 color) {
    // Going from Green to Red reuses the component already present and only changes its colour.
    // Without a main camera the colour is still set, but no renderer is added.
    SceneObjectExtension::GetOrAddComponent<engine::HighlightEffect>(object).setConstantHighlight(color);
    if (camera) SceneObjectExtension::GetOrAddComponent<engine::HighlightEffectRenderer>(camera->sceneObject());
  };
  switch (mode) {
    case HighlightMode::Green: show({0, 1, 0, 1}); break;
    case HighlightMode::Red: show({1, 0, 0, 1}); break;
    case HighlightMode::None:
      SceneObjectExtension::DestroyComponent<engine::HighlightEffect>(object);
      if (camera) SceneObjectExtension::DestroyImmediateComponent<engine::HighlightEffectRenderer>(camera->sceneObject());
      break;
    default: break;   // another value is only remembered
  }
}

// LayerName is virtual, so each element kind returns to its own layer; this takes back what
// BringToFront did.
void ObjectElement::RestoreLayer() {
  if (engine::Transform* transform = GetTransform()) SetLayerRecursively(transform->sceneObject(), LayerName());
}

void ObjectElement::BringToFront() {
  if (engine::Transform* transform = GetTransform()) SetLayerRecursively(transform->sceneObject(), "RenderFront");
}

void ObjectElement::SetLayerRecursively(engine::SceneObject& object, const std::string& layerName) {
  // The name is resolved before anything is changed. An unknown name therefore stops at the
  // topmost object, and no part of the tree is left on a different layer.
  const int layer = engine::Layers::nameToLayer(layerName);
  if (layer < 0) {
    // No layer of that name: everything stays where it is drawn.
    core::Log::error(core::format("no layer is named {0}", layerName));
    return;
  }
  object.setLayer(layer);
  for (engine::Transform* child : object.transform().children())
    if (!child->sceneObject().isDestroying()) SetLayerRecursively(child->sceneObject(), layerName);
}

// --- pose -----------------------------------------------------------------------

void ObjectElement::SetPose(glm::vec3 position, glm::quat rotation) {
  engine::Transform* transform = GetTransform();
  if (!transform) return;
  transform->setPosition(position);
  // A rotation written as four zeros (or any unnormalised one) would skew
  // the object: it is taken as the rotation it stands for, or none.
  transform->setRotation(engine::normalizedOrIdentity(rotation));
}

void ObjectElement::SetPosition(glm::vec3 position) {
  if (engine::Transform* transform = GetTransform()) transform->setPosition(position);
}

void ObjectElement::Raise(float dy) {
  if (engine::Transform* transform = GetTransform()) transform->setPosition(transform->position() + glm::vec3(0, dy, 0));
}

void ObjectElement::Rotate(glm::vec3 axis, float degrees) {
  if (engine::Transform* transform = GetTransform()) transform->rotate(axis, degrees, engine::Space::Self);
}

void ObjectElement::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  if (engine::Transform* transform = GetTransform()) transform->rotateAround(point, axis, degrees);
}

// Turns the object by a drag, with its pitch held to the range from MinPitch to MaxPitch. A
// positive pitchInput lowers the pitch, because the input is negated.
void ObjectElement::RotateByInput(float yawInput, float pitchInput, bool lockYaw) {
  engine::Transform* transform = GetTransform();
  if (!transform) return;
  float pitch = transform->eulerAngles().x;
  if (std::fabs(pitch) > 90.0f) pitch -= 360.0f;   // 350 is -10
  float delta = -pitchInput;
  // The limit applies to the unscaled step. If MaxPitch were 45, a pitch of 40 and an input of -20
  // would give 20, cut to 5; a frame of 0.02 seconds then turns 5 * 0.02 * 1.5 = 0.15 degrees. A
  // pitch already beyond a limit is led back even without input.
  if (pitch + delta < MinPitch) delta = MinPitch - pitch;
  if (pitch + delta > MaxPitch) delta = MaxPitch - pitch;
  const float frameTime = static_cast<float>(engine::Time::deltaTime());
  // Pitch turns about the object's own right axis and yaw below about the world's up axis, which
  // keeps a level object from tipping sideways.
  if (!nearZero(delta)) transform->rotate(engine::kRight, delta * frameTime * kDragSpeed, engine::Space::Self);
  if (!lockYaw && !nearZero(yawInput))
    transform->rotate(engine::kUp, yawInput * frameTime * kDragSpeed, engine::Space::World);
}

void ObjectElement::JoystickTurn(const JoyVo& joy, glm::vec3 cameraEuler) {
  engine::Transform* transform = GetTransform();
  if (!transform) return;
  glm::vec3 direction(joy.offsetX, 0.0f, -joy.offsetY);
  if (glm::length(direction) < 1e-6f) return;   // the stick at rest points nowhere
  direction = glm::normalize(direction);
  // The stick is read relative to the view: with the camera at a yaw of 30 degrees and the stick
  // direction at 90, the target lies at 120. The camera's pitch and roll are left out, so the
  // target is horizontal.
  const float yaw = cameraEuler.y + engine::eulerFromQuat(engine::lookRotation(direction)).y;
  const glm::vec3 target = engine::quatFromEuler({0.0f, yaw, 0.0f}) * engine::kForward;
  const glm::vec3 forward = glm::normalize(transform->forward());
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos has no
  // result; the clamp prevents that.
  const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(forward, target), -1.0f, 1.0f)));
  if (angle <= kStickDeadAngle) return;
  glm::vec3 axis = glm::cross(forward, target);
  // Facing exactly away, any turn closes the gap: turn about up.
  axis = glm::length(axis) < 1e-6f ? engine::kUp : glm::normalize(axis);
  const float frameTime = static_cast<float>(engine::Time::deltaTime());
  // The step is a share of the remaining angle: 90 degrees in a frame of 0.02 seconds gives 90 *
  // 0.02 * 0.2 = 0.36 degrees, and smaller gaps give smaller steps.
  transform->rotate(axis, angle * frameTime * kStickSpeed, engine::Space::Self);
}

// --- pose tweens ----------------------------------------------------------------

void ObjectElement::TweenPose(glm::quat rotation, glm::vec3 position, float moveSeconds, float rotateSeconds,
                              std::function<void()> callback) {
  // Earlier tweens stop before the new ones start, so two never pull at the same object. This
  // happens even if the object is missing, in which case nothing starts and the callback is not
  // called.
  StopTweens();
  engine::Transform* transform = GetTransform();
  if (!transform) return;
  MoveTween = tween::moveTo(*transform, position, moveSeconds);
  // The tween takes Euler angles as its target, so the rotation is normalised and converted first.
  RotateTween = tween::rotateTo(*transform, engine::eulerFromQuat(engine::normalizedOrIdentity(rotation)), rotateSeconds);
  // Each handle is let go when its tween ends; the callback rides on the
  // longer one (the rotation when they are equal).
  core::WeakRef<ObjectElement> self(this);
  // Plain addresses, used only for comparison. A finishing tween clears its handle only if the
  // handle still holds that same tween, so it cannot clear a newer one.
  const tween::Tween* move = MoveTween.get();
  const tween::Tween* rotate = RotateTween.get();
  // With 2 seconds of movement and 1 of rotation the movement carries the callback; with 1 and 1
  // the rotation does. The other tween gets an empty function, so the callback is attached just
  // once.
  const bool onMove = moveSeconds > rotateSeconds;
  MoveTween->onComplete([self, move, callback = onMove ? callback : nullptr] {
    if (ObjectElement* element = self.get(); element && element->MoveTween.get() == move) element->MoveTween.reset();
    if (callback) callback();
  });
  // The callback may be moved here only because the movement's handler above has already taken its
  // copy; swapping the two would leave that one empty.
  RotateTween->onComplete([self, rotate, callback = onMove ? nullptr : std::move(callback)] {
    if (ObjectElement* element = self.get(); element && element->RotateTween.get() == rotate)
      element->RotateTween.reset();
    if (callback) callback();
  });
}

// Missing handles are skipped, so this can be called at any time and repeatedly, as TweenPose and
// the destructor do.
void ObjectElement::StopTweens() {
  if (MoveTween) MoveTween->kill();
  if (RotateTween) RotateTween->kill();
  MoveTween.reset();
  RotateTween.reset();
}

// The handles are kept, unlike in StopTweens, so ResumeTweens can continue the same tweens.
void ObjectElement::PauseTweens() {
  if (MoveTween) MoveTween->pause();
  if (RotateTween) RotateTween->pause();
}

void ObjectElement::ResumeTweens() {
  if (MoveTween) MoveTween->play();
  if (RotateTween) RotateTween->play();
}
