/*
 * Chooses which virtual camera is live and poses a camera's object from its targets. Constructors
 * and destructors keep a shared list of cameras, which live() searches when no solo camera is set,
 * comparing priorities and the stamps that onEnable() hands out. updateState() lets the body write
 * the position and then the aim write the rotation, both straight into the object's transform. The
 * transposer also carries its heading from one update to the next, so its result depends on
 * earlier calls until reset() clears that.
 */
#include "platform/engine/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Statics.h"
#include "platform/engine/DollyPath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// ln(100): after one damping time about 1 % of a change is left.
constexpr float kDampingRate = 4.60517f;

// Holds plain pointers without owning them, so the destructor must take each camera out again. As
// a function-local static it is built on first use, before the first camera is added.
std::vector<VirtualCamera*>& registry() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

core::WeakRef<VirtualCamera> g_solo;
bool g_soloReset = false;
unsigned long long g_activations = 0;
bool g_activationsReset = false;

// The share of a change made up in `deltaTime` with `damping` (1 without damping).
float dampedShare(float damping, float deltaTime) {
  // The exponential makes the result independent of how time is sliced. With damping 1, one step
  // of 0.5 s makes up 90 %; two steps of 0.25 s make up about 68 % each, leaving 0.32 * 0.32,
  // again about 10 %.
  if (deltaTime < 0 || damping <= 0) return 1.0f;
  return 1.0f - std::exp(-kDampingRate * deltaTime / damping);
}

glm::vec3 upOf(glm::vec3 worldUp) {
  const float length = glm::length(worldUp);
  return length > 1e-6f ? worldUp / length : kUp;
}

// The yaw of `rotation` about `up`: its forward laid flat on the ground plane.
glm::quat headingOf(glm::quat rotation, glm::vec3 up) {
  glm::vec3 forward = rotation * kForward;
  glm::vec3 flat = forward - up * glm::dot(forward, up);
  if (glm::length(flat) < 1e-6f) {
    // Looking straight up or down: the object's up (or back) gives the heading.
    const glm::vec3 other = rotation * (glm::dot(forward, up) > 0 ? -kUp : kUp);
    // Pitched straight up, an object's up vector points backwards, hence the negation above;
    // pitched straight down it already points forwards.
    flat = other - up * glm::dot(other, up);
    if (glm::length(flat) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  return lookRotation(glm::normalize(flat), up);
}

}  // namespace

// ---- Transposer ----

void Transposer::mutate(VirtualCamera& camera, glm::vec3 worldUp, float deltaTime) {
  Transform* target = camera.follow();
  if (!target) return;
  const glm::vec3 up = upOf(worldUp);
  const bool damped = m_hasState && deltaTime >= 0;
  glm::quat heading = headingOf(target->rotation(), up);
  // The offset below is turned by this damped heading, so the camera swings round behind a turning
  // target.
  if (damped) heading = glm::slerp(m_heading, heading, dampedShare(yawDamping, deltaTime));
  const glm::vec3 desired = target->position() + heading * followOffset;
  glm::vec3 position = desired;
  if (damped) {
    const glm::vec3 current = camera.transform().position();
    // Taken into the heading frame so that each axis can have its own damping, then turned back
    // when added to the current position.
    glm::vec3 change = glm::inverse(heading) * (desired - current);
    change.x *= dampedShare(xDamping, deltaTime);
    change.y *= dampedShare(yDamping, deltaTime);
    change.z *= dampedShare(zDamping, deltaTime);
    position = current + heading * change;
  }
  camera.transform().setPosition(position);
  m_heading = heading;
  m_hasState = true;
}

// ---- TrackedDolly ----

DollyPath* TrackedDolly::path() const { return m_path.get(); }

void TrackedDolly::setPath(DollyPath* path) {
  m_path = path;
  // Clamps the old position to the new path. Without a path it becomes 0, so a position set before
  // the path is lost.
  setPathPosition(m_position);
}

void TrackedDolly::setPathPosition(float position) {
  const DollyPath* p = path();
  m_position = p ? p->clampPosition(position) : 0.0f;
}

void TrackedDolly::mutate(VirtualCamera& camera, glm::vec3, float) {
  if (const DollyPath* p = path()) camera.transform().setPosition(p->evaluatePosition(m_position));
}

// ---- HardLookAt ----

void HardLookAt::mutate(VirtualCamera& camera, glm::vec3 worldUp, float) {
  Transform* target = camera.lookAt();
  if (!target) return;
  const glm::vec3 direction = target->position() - camera.transform().position();
  if (glm::length(direction) < 1e-6f) return;   // standing on the target: no direction to face
  camera.transform().setRotation(lookRotation(direction, upOf(worldUp)));
}

// ---- VirtualCamera ----

VirtualCamera::VirtualCamera() { registry().push_back(this); }

VirtualCamera::~VirtualCamera() { std::erase(registry(), this); }

VirtualCamera* VirtualCamera::solo() {
  VirtualCamera* camera = g_solo.get();
  // Only destruction is checked, so a disabled camera can still be solo and therefore live.
  return camera && !camera->isDestroying() ? camera : nullptr;
}

void VirtualCamera::setSolo(VirtualCamera* camera) {
  core::registerResetOnce(g_soloReset, [] { g_solo.reset(); });
  g_solo = camera;
}

VirtualCamera* VirtualCamera::live() {
  if (VirtualCamera* camera = solo()) return camera;
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : registry()) {
    if (camera->isDestroying() || !camera->isActiveAndEnabled()) continue;
    // With priorities 10, 10 and 12 the third wins; between the first two, the larger stamp does.
    if (!best || camera->m_priority > best->m_priority ||
        (camera->m_priority == best->m_priority && camera->m_activation > best->m_activation))
      best = camera;
  }
  return best;
}

void VirtualCamera::onEnable() {
  core::registerResetOnce(g_activationsReset, [] { g_activations = 0; });
  // Stamps start at 1, and enabling a camera again puts it ahead of its equals.
  m_activation = ++g_activations;
}

Transform* VirtualCamera::follow() const {
  SceneObject* object = m_follow.get();
  return object && !object->isDestroying() ? &object->transform() : nullptr;
}

void VirtualCamera::setFollow(Transform* target) {
  m_follow = target ? &target->sceneObject() : nullptr;
  // Damping towards a new target would glide across from the old one; this makes the next update
  // cut to it.
  if (auto* transposer = bodyAs<Transposer>()) transposer->reset();
}

Transform* VirtualCamera::lookAt() const {
  SceneObject* object = m_lookAt.get();
  return object && !object->isDestroying() ? &object->transform() : nullptr;
}

void VirtualCamera::setLookAt(Transform* target) { m_lookAt = target ? &target->sceneObject() : nullptr; }

// The returned reference dies when another body is added.
Transposer& VirtualCamera::addTransposer() {
  auto body = std::make_unique<Transposer>();
  Transposer& ref = *body;
  m_body = std::move(body);
  return ref;
}

TrackedDolly& VirtualCamera::addTrackedDolly() {
  auto body = std::make_unique<TrackedDolly>();
  TrackedDolly& ref = *body;
  m_body = std::move(body);
  return ref;
}

HardLookAt& VirtualCamera::addHardLookAt() {
  auto aim = std::make_unique<HardLookAt>();
  HardLookAt& ref = *aim;
  m_aim = std::move(aim);
  return ref;
}

void VirtualCamera::updateState(glm::vec3 worldUp, float deltaTime) {
  // The aim reads the position written here, so swapping the two would aim from the previous
  // place.
  if (m_body) m_body->mutate(*this, worldUp, deltaTime);
  if (m_aim) m_aim->mutate(*this, worldUp, deltaTime);
}

}  // namespace engine
