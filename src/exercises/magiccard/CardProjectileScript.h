#pragma once
// The shot of a card monster: a beam drawn at once from the projectile to
// whatever a ray towards the aim point meets first (or far beyond the aim
// point when it meets nothing), with a flare at each end. The projectile
// lives for the given time, then goes, and only then is the shooter told.
// The beam's picture is stretched along its length and scrolled once per
// shot, so a longer beam shows more repeats instead of a smeared picture.
//
// Parts are found below the projectile on first use by their paths
// (CardMonsterComponents.h); a missing part is skipped.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class LineRenderer;
class SceneObject;
}  // namespace engine

class CardProjectileScript : public engine::Component {
 public:
  core::WeakRef<engine::SceneObject> beamStart;   // the flare at the muzzle
  core::WeakRef<engine::SceneObject> beamEnd;     // the flare where the beam ends
  core::WeakRef<engine::SceneObject> beam;        // the object carrying the beam's line
  core::WeakRef<engine::LineRenderer> line;       // the beam's line (set by Fire)
  std::string beamStartPath = "BeamStart";        // templates: paths below the projectile
  std::string beamEndPath = "BeamEnd";
  std::string beamPath = "Beam";
  float beamEndOffset = 1.0f;                     // a hit beam stops this short of the hit point
  float textureScrollSpeed = 8.0f;                // picture offset per second of frame time
  float textureLengthScale = 3.0f;                // beam length per repeat of the picture
  std::function<void()> callback;

  /// Draws the beam towards `attackPoint`; `callbackTime` s later the projectile goes, then `onDone` runs.
  void Fire(glm::vec3 attackPoint, float callbackTime, std::function<void()> onDone);
  /// Draws the beam from `start` along `direction` (any length but 0).
  void ShootBeamInDir(glm::vec3 start, glm::vec3 direction);

 private:
  void FireComplete();
  engine::SceneObject* part(core::WeakRef<engine::SceneObject>& ref, const std::string& path);
};
