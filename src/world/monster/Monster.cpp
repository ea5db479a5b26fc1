/*
 * Runs a monster's life, animations, sounds, shooting, roaming and smoke cloud. Most actions end
 * in setTrigger, which quietly does nothing without an animator. Roaming is a chain: Roam picks a
 * point in activeArea, Move tweens there, and the end of that leg calls Roam again until killRoam
 * breaks it. Attack starts the Shoot routine, which waits and then fires a projectile. The state
 * field ties these together, since StopRoam and Lock stop a leg only while it is Move. Tweens and
 * routines hold the monster weakly because they may outlive it.
 */
#include "world/monster/Monster.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "framework/utils/UtilsText.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/ETFXProjectileScript.h"

namespace {

constexpr float kRunAwayDistance = 20.0f;
constexpr double kRunAwaySeconds = 3.0;

void logNoArea(const char* what) {
  std::string line = "[Monster] ";
  line += what;
  line += " without an activeArea: nothing happens";
  core::Log::error(line);
}

/// The yaw (0..360) of the turn that carries `from` into `to`.
float yawOfTurn(glm::vec3 from, glm::vec3 to) {
  // Near the end of a leg the remaining vector shrinks to nothing and cannot be normalised; 0 then
  // stands for no turn.
  if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return 0.0f;
  return engine::eulerFromQuat(glm::rotation(glm::normalize(from), glm::normalize(to))).y;
}

}  // namespace

void Monster::onAwake() {
  animator = sceneObject().getComponent<engine::Animator>();
  audioSource = &sceneObject().addComponent<engine::AudioSource>();
  if (engine::BoxCollider* box = sceneObject().getComponent<engine::BoxCollider>()) boundsSize = box->localBox().size();
  // A point half the box width to the left at the box's height: a size of (2, 3, 1) gives (-1, 3,
  // 0). scorePosition later carries it into world space.
  localScorePosition = {-0.5f * boundsSize.x, boundsSize.y, 0.0f};
  sceneObject().setLayer(engine::Layers::nameToLayer("Animal"));
}

void Monster::onStart() {
  // Templates build a node's children after its components: a model's
  // animator on a child is only there now.
  if (!animator) animator = sceneObject().getComponentInChildren<engine::Animator>();
  shieldObject();
}

engine::SceneObject* Monster::shieldObject() {
  // The search runs only while no shield is set, so an assigned shield takes precedence over
  // shieldPath.
  if (!shield.isSet() && !shieldPath.empty())
    if (engine::Transform* found = transform().find(shieldPath)) shield = &found->sceneObject();
  return shield.get();
}

engine::Animator* Monster::anim() const {
  if (engine::Animator* a = animator.get()) return a;
  return sceneObject().getComponentInChildren<engine::Animator>();
}

engine::BoxCollider* Monster::collider() const { return sceneObject().getComponent<engine::BoxCollider>(); }

void Monster::setTrigger(const std::string& name) {
  if (engine::Animator* a = anim()) a->setTrigger(name);
}

glm::vec3 Monster::scorePosition() const { return transform().transformPoint(localScorePosition); }

// The height is added along the world's up axis, so unlike scorePosition this ignores the
// monster's rotation and scale.
glm::vec3 Monster::headPosition() const { return transform().position() + glm::vec3(0.0f, boundsSize.y, 0.0f); }

glm::vec3 Monster::centerPosition() const {
  const engine::BoxCollider* box = collider();
  return transform().transformPoint(box ? box->localBox().center : glm::vec3(0.0f));
}

// ---- life ---------------------------------------------------------------------

void Monster::GetHit(float damage) {
  hp -= damage;
  // Exactly 0 counts as dead: 10 life minus 10 damage takes this branch. hp is not clamped, so it
  // can go below 0.
  if (hp <= 0.0f) {
    HideBloodUI();
    SetShieldActive(false);
    setTrigger(death_animation_trigger);
  } else {
    ShowBloodUI();
    setTrigger(getHit_animation_trigger);
  }
  PlayAudio(audioGetHit);
}

// Plays the reaction only; life, life bar and sound stay as they are.
void Monster::GetHit() { setTrigger(getHit_animation_trigger); }

void Monster::ShowBloodUI() { TopCmd::inst().SetEnmeyLife(hp, true); }

void Monster::HideBloodUI() { TopCmd::inst().SetEnmeyLife(hp, false); }

void Monster::SetShieldActive(bool active) {
  if (engine::SceneObject* s = shieldObject()) s->setActive(active);
}

// ---- animations and sounds --------------------------------------------------------

void Monster::Idle() { setTrigger(idle_animation_trigger); }
void Monster::Walk() { setTrigger(walk_animation_trigger); }
void Monster::Work() { setTrigger(work_animation_trigger); }
void Monster::Victory() { setTrigger(victory_animation_trigger); }
void Monster::AttackWithoutBullet() { setTrigger(attack_animation_trigger); }

void Monster::Roar() {
  setTrigger(idle_animation_trigger);
  PlayAudio(audioGetHit);
}

void Monster::Death() {
  SetShieldActive(false);
  setTrigger(death_animation_trigger);
}

void Monster::PlayBodyAnimation(const std::string& trigger) { setTrigger(trigger); }

void Monster::PlayAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = audioSource.get();
  if (!source || !clip) return;
  // There is one source per monster, so a new clip cuts off the one still playing.
  source->stop();
  source->setClip(clip);
  source->play();
}

void Monster::UpdateWalkToward(float angle) {
  if (engine::Animator* a = anim()) a->setFloat(walk_forward_blend, angle);
}

// ---- the shot -------------------------------------------------------------------------

void Monster::Attack(engine::SceneObject* target, glm::vec3 attackPosition, std::function<void()> OnCollided) {
  state = State::Attack;
  // The collider stays off until StopAttack turns it on again, so an Attack has to be followed by
  // that call.
  if (engine::BoxCollider* box = collider()) box->setEnabled(false);
  setTrigger(attack_animation_trigger);
  startRoutine(Shoot(core::WeakRef<Monster>(this), core::WeakRef<engine::SceneObject>(target), attackPosition,
                     std::move(OnCollided)));
}

engine::Routine Monster::Shoot(core::WeakRef<Monster> self, core::WeakRef<engine::SceneObject> target,
                               glm::vec3 attackPosition, std::function<void()> OnCollided) {
  const Monster* shooter = self.get();
  if (!shooter) co_return;
  // Whole milliseconds, as the delay has always been counted.
  const double wait = std::floor(static_cast<double>(shooter->fireDelay) * 1000.0) / 1000.0;
  co_await engine::waitRealSeconds(wait);
  // The monster may have gone during the wait, so it is fetched again and the earlier pointer is
  // not used. The muzzle comes from its pose now, while attackPosition is still the one given to
  // Attack. Leaving early means OnCollided is not called.
  Monster* monster = self.get();
  if (!monster || monster->isDestroying() || monster->sceneObject().isDestroying()) co_return;
  const glm::vec3 muzzle = monster->transform().transformPoint(monster->firedPosition);
  engine::SceneObject* bullet = monster->bulletPrefab.instantiate(muzzle, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!bullet) {
    core::Log::error("[Monster] no bulletPrefab to fire");
    co_return;
  }
  auto* projectile = bullet->getComponent<ETFXProjectileScript>();
  if (!projectile) {
    core::Log::error("[Monster] the bulletPrefab has no ETFXProjectileScript");
    co_return;
  }
  // The target can be null by now; the projectile is still fired, but it then matches no contact
  // and never calls back.
  projectile->Fire(target.get(), attackPosition, std::move(OnCollided));
}

void Monster::StopAttack() {
  if (engine::BoxCollider* box = collider()) box->setEnabled(true);
  state = State::Idle;
}

// ---- spawning and roaming ------------------------------------------------------------

void Monster::Spawn(std::shared_ptr<SimpleArea> area, glm::quat rotation) {
  // Stored before the check, so spawning with no area also clears an earlier one.
  activeArea = std::move(area);
  if (!activeArea) return logNoArea("Spawn");
  transform().setPosition(activeArea->RandomPosition());
  transform().setRotation(rotation);
  Roam();
}

void Monster::Roam() {
  if (!activeArea) return logNoArea("Roam");
  Move(activeArea->RandomPosition(), maxRoamTime);
}

void Monster::Move(glm::vec3 targetPosition, float timeLimit) {
  state = State::Move;
  setTrigger(walk_animation_trigger);
  // One leg at a time: a leg left running would also end in a Roam and
  // start a second chain of legs fighting over the position.
  killRoam();
  const float distance = glm::distance(transform().position(), targetPosition);
  // The distance doubles as the duration, an average of one unit per second, up to the limit: with
  // a timeLimit of 10, 4 units take 4 seconds and 25 units take 10.
  const double seconds = std::min(distance, timeLimit);
  core::WeakRef<Monster> self(this);
  roamTweener = tween::moveTo(transform(), targetPosition, seconds);
  roamTweener->setEase(tween::Ease::OutQuad)
      .onUpdate([self, targetPosition] {
        if (Monster* m = self.get()) m->stepLeg(targetPosition);
      })
      .onComplete([self] {
        // The next leg starts from the next tween update, never inside
        // this one, so even a zero-length leg costs a frame, not a recursion.
        if (Monster* m = self.get()) {
          // The finished leg's handle is dropped first, so the killRoam inside the next Move does
          // not reach for the tween whose callback is running.
          m->roamTweener.reset();
          if (!m->activeArea) return logNoArea("The end of a leg");
          m->Roam();
        }
      });
}

void Monster::stepLeg(glm::vec3 targetPosition) {
  engine::Transform& t = transform();
  if (engine::SceneObject* look = lookAtTarget.get()) {
    const glm::vec3 at = look->transform().position();
    // Looking at the target's x and z but at the monster's own height keeps it upright; it only
    // turns sideways.
    t.lookAt({at.x, t.position().y, at.z});
  }
  // Measured after the turn, so the blend shows the angle between where the monster looks and
  // where it walks.
  UpdateWalkToward(yawOfTurn(t.forward(), targetPosition - t.position()));
}

void Monster::killRoam() {
  if (roamTweener && roamTweener->isActive()) roamTweener->kill();
  roamTweener.reset();
}

void Monster::StopRoam() {
  // Only the leg is stopped; the state stays Move and no animation is triggered.
  if (state == State::Move) killRoam();
}

void Monster::Lock() {
  // The state has to be tested before it is overwritten with Lock below, or a running leg would go
  // on.
  if (state == State::Move) killRoam();
  StopFart();
  setTrigger(idle_animation_trigger);
  state = State::Lock;
}

void Monster::Unlock() {
  if (!activeArea) return logNoArea("Unlock");
  Roam();
}

void Monster::RunAway() {
  const float sign = Utils::getRandom(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
  const int size = Utils::getRandom(90, 180);
  engine::Transform& t = transform();
  t.rotate(engine::kUp, sign * static_cast<float>(size), engine::Space::World);
  // forward() is read after the turn, so the 20 units lead along the new heading, 90 to 180
  // degrees to either side. The tween is not kept in roamTweener, so killRoam does not stop it.
  tween::moveTo(t, t.position() + kRunAwayDistance * t.forward(), kRunAwaySeconds)->setEase(tween::Ease::OutQuad);
  setTrigger(walk_animation_trigger);
  // The monster already faces the way it runs, hence an angle of 0.
  UpdateWalkToward(0.0f);
}

// ---- the smoke cloud -----------------------------------------------------------------

void Monster::SetFart(engine::SceneObject* cloud) {
  fart = cloud;
  if (!cloud) return;
  engine::Transform& c = cloud->transform();
  // Parented first, because the local position and scale set next are relative to the monster.
  // They put the cloud at the box's height and scale it by the box size.
  c.setParent(&transform(), false);
  c.setLocalPosition({0.0f, boundsSize.y, 0.0f});
  c.setLocalScale(boundsSize);
  cloud->setActive(false);
}

void Monster::Fart() {
  if (engine::SceneObject* cloud = fart.get()) cloud->setActive(true);
}

void Monster::StopFart() {
  if (engine::SceneObject* cloud = fart.get()) cloud->setActive(false);
}

bool Monster::isFart() const {
  const engine::SceneObject* cloud = fart.get();
  // Reads the cloud's own active flag, the one Fart and StopFart switch; with no cloud the answer
  // is false.
  return cloud && cloud->activeSelf();
}
