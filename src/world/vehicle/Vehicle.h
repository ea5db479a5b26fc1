#pragma once
// The player's vehicle in a course scene: it carries the scene camera and
// the child's avatar, drives along the road from key point to key point
// (the card mission plays a game at each), glides the camera between the
// opening, third-person and combat views, shoots at monsters, shakes and
// flashes the HUD when hit, and swaps in its broken model when the child
// has lost. The models, the weapon, the camera poses and the projectile
// come from the vehicle's template (VehicleComponents.h); the mission sets
// the camera, the avatar and the road.
//
// A roam reports in a fixed order each frame: the drive's step (and, at the
// key point, the completion), then the progress, then the trigger once fewer
// than triggerDistance units remain. Completion and trigger callbacks are
// taken out of their fields before they run, so a callback that starts the
// next roam keeps that roam's callbacks. Paused roams go on reporting the
// same progress.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "world/path/QzFollower.h"
#include "world/spawn/ObjectTemplate.h"
#include "world/vehicle/LocalPositionAndEuler.h"
#include "world/vehicle/LocalPositionAndEulerTween.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class Camera;
class SceneObject;
}

class Vehicle : public QzPath::QzFollower {
 public:
  /// triggerDistance's value for "no trigger" (-2^31).
  static constexpr float kNoTrigger = -2147483648.0f;

  ObjectTemplate bulletPrefab;                        // the projectile Attack fires (carries an ETFXProjectileScript)
  core::WeakRef<engine::SceneObject> normalVehicle;   // the intact model; exactly one model is shown
  core::WeakRef<engine::SceneObject> brokenVehicle;
  core::WeakRef<engine::SceneObject> weapon;          // turned towards the target when firing
  core::WeakRef<engine::SceneObject> camera;          // the scene camera, a child of the vehicle
  core::WeakRef<engine::SceneObject> avatar;          // the driver, a child of the vehicle
  core::WeakRef<engine::Animator> vehicleAnimator;    // normalVehicle's; speed 1 while driving, 0 standing
  core::WeakRef<engine::Animator> avatarAnimator;     // the driver's first animator ("Sit", "Stand")
  LocalPositionAndEulerTween initPerspective;         // the opening camera glide
  std::vector<LocalPositionAndEuler> TPPerspectives;  // third-person camera poses; element 0 is the default
  glm::vec3 humanDriveLocalPosition{0.0f, 0.25f, -0.1f};   // the driver's seat
  core::WeakRef<engine::AudioSource> audioSource;     // the vehicle object's own
  std::vector<tween::TweenPtr> tweeners;              // the running camera glides, paused and resumed together
  std::function<void()> OnCompletedMove;              // when a roam reaches its key point
  std::function<void()> OnTriggerMove;                // once, when fewer than triggerDistance units remain
  std::function<void(float)> OnUpdateMove;            // after every step, with the roam's progress 0..1
  float triggerDistance = kNoTrigger;
  float totalDistance = 0.0f;                         // the length of the current roam
  std::optional<QzPath::WayPoint> targetPoint;        // the key point the current roam drives to
  /// A later SetRandomPerspective waiting on a timer, when a caller has put
  /// one here; the end of every move calls it off, so a view chosen for the
  /// road never replaces the default view at a key point.
  Timer::Ptr randomPerspectiveCall;

  // Child paths below the vehicle object for the models and the weapon, from
  // the template; they are looked up once the subtree exists (at start, or at
  // the first call that needs them).
  std::string normalVehiclePath, brokenVehiclePath, weaponPath;

  // Set-up
  void SetCamera(engine::SceneObject& cameraObject);   // child of the vehicle, at initPerspective.start
  void SetAvatar(engine::SceneObject& avatarObject);   // child, scale 3, in the seat, trigger "Sit"

  // Driving
  /// Drives to the next key point more than minDistance ahead; OnComplete (may be empty) at its end.
  void RoamMove(float minDistance, std::function<void()> OnComplete);
  /// The same with progress reports and a trigger once fewer than triggerDistance units remain.
  void RoamMove(float minDistance, std::function<void()> OnComplete, std::function<void(float)> OnUpdate,
                float triggerDistance, std::function<void()> OnTrigger);
  /// Drives on without end, until stopped or given a roam.
  void KeepMove(bool lockPerspective);
  void Move() override;            // the follower's step, then progress and trigger
  void StopMove() override;        // stops now: default view, no completion callback
  void CompletedMove(bool isTriggerCallback) override;   // stands; calls OnCompletedMove (once) when true
  void Pause();                    // the drive and every camera glide of the list
  void Resume();
  /// The spawn data of targetPoint; empty without one.
  std::vector<glm::vec3> spawnPositions() const;
  std::vector<glm::vec3> spawnEulerAngles() const;

  // Camera
  void SwitchToInitPerspective(std::function<void()> OnComplete);   // glides to initPerspective.end
  void SwitchToTPPerspective(std::function<void()> OnComplete);     // to TPPerspectives[0], up to 1.5 s
  /// Glides to a world pose, up to 1 s, turning the shorter way.
  void SwitchToCombatPerspective(glm::vec3 position, glm::quat rotation, std::function<void()> OnComplete);
  void SetDefaultTPPerspective();  // jumps to TPPerspectives[0]
  void SetRandomPerspective();     // jumps to one of TPPerspectives, each as likely
  /// The rotation, negated when it lies on the far side of the camera's current one.
  glm::quat RegulateCameraQuaternion(glm::quat rotation) const;
  engine::Camera* cam() const;     // the camera component of `camera`
  float cameraPosY() const;        // the world height of `camera`
  glm::vec3 center() const;        // world position + the box collider's local centre

  // Combat
  /// Turns the weapon and fires a bulletPrefab copy at `target`; OnCollided when it hits.
  void Attack(engine::SceneObject* target, glm::vec3 targetPosition, std::function<void()> OnCollided);
  void StopAttack();               // collider back on, weapon straight
  /// Shakes the camera (not paused with the glides) and flashes the HUD's blood screen.
  void PlayTakeDamageAnimation(bool showBloodScreen, bool shakeCamera, float shakeCameraDuration);
  void Broken();                   // shows the broken model; nothing when already broken
  void Respawn();                  // shows the intact model; nothing when already intact

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void resolveParts();             // models, weapon, animator and audio source, once
  engine::BoxCollider* collider() const;
  void setVehicleAnimatorSpeed(float speed);
  void setCameraPose(const LocalPositionAndEuler& pose);
  /// Adds a rotation and a position glide to the list; the position's end empties the list and calls back.
  void addGlide(tween::TweenPtr rotation, tween::TweenPtr position, std::function<void()> OnComplete);

  bool m_partsResolved = false;
};
