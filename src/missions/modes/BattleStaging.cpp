/*
 * Computes poses and changes scene objects through free functions that keep no state between
 * calls. What happens to a prop is stored on the prop itself: GrowProp reads its present scale,
 * and PlaceProp leaves that scale alone. A prop used again therefore starts at normal size only if
 * ResetProp ran after its last growth.
 */
#include "missions/modes/BattleStaging.h"

#include <algorithm>

#include "platform/engine/AudioSource.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/vehicle/Vehicle.h"

namespace BattleStaging {

namespace {

constexpr float kPropGrowth = 1.2f;
constexpr float kPropGrowSeconds = 1.0f;

}  // namespace

// Both offset and angles are taken in the frame of `rotation`: with a half turn about the
// vertical, an offset of (0, 1, 3) lands at (0, 1, -3) from the origin.
BattleGameMode::CombatPose OffsetPose(glm::vec3 origin, glm::quat rotation, glm::vec3 offset, glm::vec3 eulerAngles) {
  return {origin + rotation * offset, rotation * engine::quatFromEuler(eulerAngles)};
}

BattleGameMode::CombatPose FrontPose(glm::vec3 origin, glm::quat rotation, float size, glm::vec3 eulerAngles) {
  return OffsetPose(origin, rotation, {0.0f, 0.5f * size, 1.5f * size}, eulerAngles);
}

void FaceVehicle(engine::Transform& monster, const Vehicle& vehicle) {
  const glm::vec3 own = monster.position();
  const glm::vec3 target = vehicle.sceneObject().transform().position();
  // Aiming at the monster's own height keeps it from tilting up or down.
  monster.lookAt({target.x, own.y, target.z});
}

float PassShare(int passes, int fails) {
  const int readings = passes + fails;
  return readings > 0 ? static_cast<float>(passes) / static_cast<float>(readings) : 0.0f;
}

void PlaceProp(engine::SceneObject& prop, glm::vec3 position, glm::vec3 eulerAngles) {
  // Sound, pose and child scale are set before activation, so the prop first appears silent and in
  // place.
  SetPropSound(&prop, false);
  engine::Transform& t = prop.transform();
  t.setPosition(position);
  t.setRotation(engine::quatFromEuler(eulerAngles));
  if (t.childCount() > 0) t.child(t.childCount() - 1).setLocalScale(glm::vec3(ExplosionScale));
  prop.setActive(true);
}

void SetPropSound(engine::SceneObject* prop, bool on) {
  if (!prop) return;
  if (auto* source = prop->getComponent<engine::AudioSource>()) source->setEnabled(on);
}

// Growth compounds from the current y scale: with a maximum of 2, finished steps from 1 give 1.2,
// 1.44, 1.728, then 2 instead of 2.07. A call during a running growth starts from the scale
// reached so far.
tween::TweenPtr GrowProp(engine::SceneObject* prop, float maxScale) {
  if (!prop) return nullptr;
  const float target = std::min(maxScale, prop->transform().localScale().y * kPropGrowth);
  return tween::scaleTo(prop->transform(), glm::vec3(target), kPropGrowSeconds);
}

void ResetProp(engine::SceneObject* prop) {
  if (!prop) return;
  prop->transform().setLocalScale(glm::vec3(1.0f));
  SetPropSound(prop, false);
  prop->setActive(false);
}

}  // namespace BattleStaging
