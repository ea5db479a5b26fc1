#pragma once
// BattleStaging: the stage steps the card battles share. The combat
// camera's poses (offset from a point in its rotation, or in front of a
// monster by its size), a monster turned to the vehicle, the share of
// passes an ability test reports, and the mushroom or crystal prop that
// stands beside a phrase monster: placed silent with its explosion at
// twice its size, its sound on and off, its growth on a failed reading
// and its reset at the end. A stop with one spawn place has no prop:
// every prop step takes a missing one and then does nothing.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "missions/core/BattleGameMode.h"
#include "platform/tween/Tween.h"

class Vehicle;

namespace engine {
class SceneObject;
class Transform;
}

namespace BattleStaging {

inline constexpr float ExplosionScale = 2.0f;      // the prop's last child while it waits to go off

/// The camera `offset` from `origin` in `rotation`, looking along `rotation` turned by `eulerAngles`.
BattleGameMode::CombatPose OffsetPose(glm::vec3 origin, glm::quat rotation, glm::vec3 offset, glm::vec3 eulerAngles);
/// The camera before a monster of height `size` at `origin`: half of it up and one and a half back.
BattleGameMode::CombatPose FrontPose(glm::vec3 origin, glm::quat rotation, float size, glm::vec3 eulerAngles);
/// `monster` turned about the vertical to face the vehicle; it keeps its height.
void FaceVehicle(engine::Transform& monster, const Vehicle& vehicle);

/// The share of passes among a game's scored readings: `passes` / (`passes` + `fails`), 0 without a reading.
float PassShare(int passes, int fails);

/// The prop silent, at `position` turned by `eulerAngles`, its last child at ExplosionScale, shown.
void PlaceProp(engine::SceneObject& prop, glm::vec3 position, glm::vec3 eulerAngles);
/// The prop's sound source on or off.
void SetPropSound(engine::SceneObject* prop, bool on);
/// The prop's growth by a fifth over 1 s, up to `maxScale`, for the mode to own; none without a prop.
tween::TweenPtr GrowProp(engine::SceneObject* prop, float maxScale);
/// The prop back at scale 1, silent and hidden.
void ResetProp(engine::SceneObject* prop);

}  // namespace BattleStaging
