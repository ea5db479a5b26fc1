#pragma once
// A monster of the course scenes: it carries a word or phrase, roams in a
// spawn area, turns to the player, shoots at the player's vehicle, takes
// damage, shows its life on the HUD, dies, runs away, holds still while
// the child speaks and can wear a shield or a smoke cloud. The game modes
// drive every change by a call; the only thing it does by itself is roam
// from leg to leg. Built from templates by the name "Monster" (settings in
// MonsterComponents.h).
//
// The shot waits fireDelay seconds of real time on a routine hosted here,
// so a monster removed meanwhile fires nothing; StopAttack does not cancel
// it. Roam, Unlock and the end of a leg need the area that Spawn gives:
// without one they log and do nothing.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "platform/core/Object.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "world/spawn/ObjectTemplate.h"
#include "world/spawn/SimpleArea.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class SceneObject;
}

class Monster : public engine::Component {
 public:
  enum class State { Sleep = 0, Idle = 1, Move = 2, Attack = 3, Lock = 4 };

  static constexpr float FULL_HP = 1.0f;

  glm::vec3 firedPosition{0.0f};                 // the muzzle, in the monster's space
  ObjectTemplate bulletPrefab;                   // carries an ETFXProjectileScript
  float fireDelay = 0.5f;
  std::shared_ptr<engine::AudioClip> audioGetHit;
  core::WeakRef<engine::SceneObject> shield;
  std::string shieldPath;                        // templates: the shield's path below the monster, found when needed
  core::WeakRef<engine::Animator> animator;
  std::string idle_animation_trigger = "Idle";
  std::string walk_animation_trigger = "Walk";
  std::string walk_forward_blend = "WalkForward";
  std::string attack_animation_trigger = "Attack";
  std::string death_animation_trigger = "Die";
  std::string getHit_animation_trigger = "GetHit";
  std::string victory_animation_trigger = "Victory";
  std::string work_animation_trigger = "Work";
  float hp = 0.0f;                               // 0 until ResetHP
  core::WeakRef<engine::AudioSource> audioSource;
  glm::vec3 localScorePosition{0.0f};
  State state = State::Sleep;
  glm::vec3 boundsSize{0.0f};
  tween::TweenPtr roamTweener;
  float maxRoamTime = 10.0f;
  std::shared_ptr<SimpleArea> activeArea;
  core::WeakRef<engine::SceneObject> lookAtTarget;
  core::WeakRef<engine::SceneObject> fart;

  void SetData(ContentRef<PhraseData> data) { m_data = std::move(data); }
  const ContentRef<PhraseData>& data() const { return m_data; }
  bool isDeath() const { return hp <= 0.0f; }
  void ResetHP() { hp = FULL_HP; }
  glm::vec3 scorePosition() const;               // localScorePosition in the world
  glm::vec3 headPosition() const;                // position + (0, box height, 0)
  glm::vec3 centerPosition() const;              // the collider's centre in the world

  void GetHit(float damage);                     // loses life; dies at 0 or below; the hit sound either way
  void GetHit();                                 // the trigger "GetHit" only
  void ShowBloodUI();                            // the HUD's enemy bar shows hp
  void HideBloodUI();                            // the HUD's enemy bar hides
  void SetShieldActive(bool active);
  void Idle();
  void Walk();
  void Work();
  void Victory();
  void AttackWithoutBullet();                    // the trigger "Attack"
  void Roar();                                   // "Idle" and the hit sound
  void Death();                                  // hides the shield, "Die"
  void PlayBodyAnimation(const std::string& trigger);
  void PlayAudio(const std::shared_ptr<engine::AudioClip>& clip);   // once, replacing what played
  void UpdateWalkToward(float angle);            // "WalkForward"

  /// Collider off, "Attack", and fireDelay later a projectile at `target` aiming at attackPosition.
  void Attack(engine::SceneObject* target, glm::vec3 attackPosition, std::function<void()> OnCollided);
  void StopAttack();                             // collider on, Idle; a waiting shot still leaves

  void Spawn(std::shared_ptr<SimpleArea> area, glm::quat rotation);   // placed in the area, then roams
  void Roam();                                   // a leg to a random point of activeArea
  void Move(glm::vec3 targetPosition, float timeLimit);   // a leg of min(distance, limit) seconds
  void StopRoam();                               // while moving: the leg ends where it is
  void Lock();                                   // holds still ("Idle", the smoke hidden)
  void Unlock();                                 // roams again
  void SetLookAtTarget(engine::SceneObject* target) { lookAtTarget = target; }

  void RunAway();                                // turns 90..179 degrees either way, runs 20 units in 3 s

  void SetFart(engine::SceneObject* cloud);      // the cloud over the head, sized like the box, hidden
  void Fart();
  void StopFart();
  bool isFart() const;

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  static engine::Routine Shoot(core::WeakRef<Monster> self, core::WeakRef<engine::SceneObject> target,
                               glm::vec3 attackPosition, std::function<void()> OnCollided);
  engine::Animator* anim() const;
  engine::BoxCollider* collider() const;
  void setTrigger(const std::string& name);
  void stepLeg(glm::vec3 targetPosition);        // each update of a leg
  void killRoam();
  engine::SceneObject* shieldObject();

  ContentRef<PhraseData> m_data;
};
