/*
 * Runs a card monster from waking to sleep. SetData gives it a word, Spawn shows it and counts it
 * in an area, and from then on Move and Roam call each other through the tween's completion until
 * the move is killed or the area is gone. The state field decides whether StopRoam, Lock, Dash and
 * Sleep have a move to kill, so it is tested before it is changed. Sleep undoes what Death hid and
 * showed but leaves activeArea set; the next EnterArea or LeaveArea takes the monster out of the
 * count.
 */
#include "exercises/magiccard/CardMoveMonoBase.h"

#include <algorithm>
#include <limits>

#include "exercises/magiccard/CardProjectileScript.h"
#include "framework/timers/Timer.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIPanel.h"
#include "world/characters/FrameAniMono.h"

namespace {

constexpr float kSetDataDelay = 0.1f;
constexpr float kSelectedGrowth = 1.05f;
constexpr float kRunAwayDistance = 20.0f;
constexpr double kRunAwaySeconds = 1.0;

void logNoArea(const char* what) {
  std::string line = "[CardMoveMonoBase] ";
  line += what;
  line += " without an activeArea: nothing happens";
  core::Log::error(line);
}

}  // namespace

CardMoveMonoBase::CardMoveMonoBase() {
  maxRoamTime = 10.0f;
  maxDashTime = 2.0f;
}

void CardMoveMonoBase::onAwake() {
  // Recorded here already so that Unselected has a scale to return to before the first frame;
  // onStart records it again.
  defaultLocalScale = transform().localScale();
  // The death sound is also the hit sound: one source, the first of the object.
  engine::AudioSource* source = sceneObject().getComponent<engine::AudioSource>();
  if (!source) source = &sceneObject().addComponent<engine::AudioSource>();
  // A source assigned earlier stays the death sound, while GetHit plays the object's first one.
  if (!audioSource.isSet()) audioSource = source;
}

void CardMoveMonoBase::onStart() {
  sceneObject().setLayer(engine::Layers::nameToLayer("Animal"));
  defaultLocalScale = transform().localScale();
  // A pool is built ahead of its game: keep it out of sight, but never
  // undo a Spawn that came before this first frame.
  if (state == State::Sleep) sceneObject().setActive(false);
}

// ---- parts -------------------------------------------------------------------------

FrameAniMono* CardMoveMonoBase::creature() {
  if (!frameAniMono.isSet()) frameAniMono = sceneObject().getComponentInChildren<FrameAniMono>();
  return frameAniMono.get();
}

gui::UIPanel* CardMoveMonoBase::cardPanel() {
  if (!Card.isSet()) Card = sceneObject().getComponentInChildren<gui::UIPanel>();
  return Card.get();
}

engine::SceneObject* CardMoveMonoBase::findPart(core::WeakRef<engine::SceneObject>& part, const std::string& path) {
  // With an empty path and no part assigned the result is null, which the callers take as having
  // no cloud.
  if (!part.isSet() && !path.empty())
    if (engine::Transform* found = transform().find(path)) part = &found->sceneObject();
  return part.get();
}

engine::SceneObject* CardMoveMonoBase::attackSmokeObject() { return findPart(attackSmoke, attackSmokePath); }

engine::SceneObject* CardMoveMonoBase::deathSmokeObject() { return findPart(deathSmoke, deathSmokePath); }

// ---- the word ----------------------------------------------------------------------

void CardMoveMonoBase::SetData(ContentRef<WordData> word) {
  data = std::move(word);
  if (FrameAniMono* f = creature()) {
    const auto record = data.lock();
    // A word that is no longer there counts as having no word class.
    f->SetData(record ? record->pos : PartOfSpeechType::none);
  }
  // The fill reads data when it runs, not now: two SetData calls within 0.1 s lead to two fills
  // that both show the second word, and after a Sleep in between there is no word to fill from.
  core::WeakRef<CardMoveMonoBase> self(this);
  Timer::Register(
      kSetDataDelay,
      [self] {
        if (CardMoveMonoBase* m = self.get()) m->SetDataDelay();
      },
      false, nullptr, false, this);
}

void CardMoveMonoBase::SetTarget(engine::Transform* aim) {
  if (aim)
    target = &aim->sceneObject();
  else
    target.reset();
}

// ---- areas and moves -----------------------------------------------------------------

void CardMoveMonoBase::Spawn(std::shared_ptr<SimpleArea> area, glm::quat rotation) {
  sceneObject().setActive(true);
  // The area is entered before the check, since activeArea also supplies the random point. Without
  // an area the monster is shown where it last stood and does not move.
  EnterArea(std::move(area));
  if (!activeArea) return logNoArea("Spawn");
  transform().setPosition(activeArea->RandomPosition());
  transform().setRotation(rotation);
  Roam();
}

void CardMoveMonoBase::Spawn(std::shared_ptr<SimpleArea> area, glm::quat rotation, glm::vec3 position,
                             float duration) {
  sceneObject().setActive(true);
  EnterArea(std::move(area));
  // Placed before the area check, so without an area it still stands at the given position.
  transform().setPosition(position);
  transform().setRotation(rotation);
  if (!activeArea) return logNoArea("Spawn");
  // The duration is an upper limit: with 3 s, a point 8 units away is reached in 3 s and one 2
  // units away in 2 s.
  Move(activeArea->RandomPosition(), duration);
}

void CardMoveMonoBase::EnterArea(std::shared_ptr<SimpleArea> area) {
  // Each Enter is matched by one Leave. Entering the same area again leaves it first, so the
  // monster is not counted twice.
  if (activeArea) activeArea->Leave();
  activeArea = std::move(area);
  if (activeArea) activeArea->Enter();
}

void CardMoveMonoBase::LeaveArea() {
  if (activeArea) activeArea->Leave();
  activeArea.reset();
}

bool CardMoveMonoBase::inMainArea() const { return activeArea && activeArea->isHighestPriority(); }

void CardMoveMonoBase::Roam() {
  if (!activeArea) return logNoArea("Roam");
  Move(activeArea->RandomPosition(), maxRoamTime);
}

void CardMoveMonoBase::Move(glm::vec3 point, float maxDuration) {
  state = State::Move;
  // One move at a time: a move left running would end in a Roam of its own
  // and start a second chain fighting over the position.
  killRoam();
  const float distance = glm::distance(transform().position(), point);
  // Distance doubles as seconds, which gives one unit per second until the limit cuts in: with a
  // limit of 10, a point 4 units away takes 4 s, and one 25 units away takes 10 s at 2.5 units per
  // second.
  const double seconds = std::min(distance, maxDuration);
  core::WeakRef<CardMoveMonoBase> self(this);
  roamTweener = tween::moveTo(transform(), point, seconds);
  roamTweener->setEase(tween::Ease::Linear).onComplete([self] {
    if (CardMoveMonoBase* m = self.get()) {
      // Cleared before Roam, because Roam stores the next move in the same field and a later reset
      // would drop it.
      m->roamTweener.reset();
      m->Roam();
    }
  });
}

void CardMoveMonoBase::killRoam() {
  if (roamTweener && roamTweener->isActive()) roamTweener->kill();
  roamTweener.reset();
}

void CardMoveMonoBase::StopRoam() {
  if (state == State::Move) killRoam();
}

void CardMoveMonoBase::Lock() {
  // Tested while state still says Move; once it says Lock, the running move would be missed and
  // its end would start roaming again.
  if (state == State::Move) killRoam();
  StopFart();
  state = State::Lock;
}

// Does not ask whether the monster is locked: called during a move, it replaces that move with a
// new one.
void CardMoveMonoBase::Unlock() { Roam(); }

void CardMoveMonoBase::Dash() {
  // Killed before the area check, so a monster without an area stops where it is instead of
  // finishing its move.
  if (state == State::Move) killRoam();
  if (!activeArea) return logNoArea("Dash");
  Move(activeArea->center(), maxDashTime);
}

void CardMoveMonoBase::RunAway() {
  engine::Transform& t = transform();
  // The tween is not stored in roamTweener, so killRoam does not reach it. From the origin, facing
  // (0, 0, 1), it ends at (0, 0, -20).
  tween::moveTo(t, t.position() - kRunAwayDistance * t.forward(), kRunAwaySeconds);
}

// ---- looks -----------------------------------------------------------------------------

void CardMoveMonoBase::Selected() { transform().setLocalScale(transform().localScale() * kSelectedGrowth); }

// One call undoes any number of Selected calls: from scale 1, two of them give 1.1025, and this
// returns to 1.
void CardMoveMonoBase::Unselected() { transform().setLocalScale(defaultLocalScale); }

void CardMoveMonoBase::Fart() {
  if (engine::SceneObject* s = attackSmokeObject()) s->setActive(true);
}

void CardMoveMonoBase::StopFart() {
  if (engine::SceneObject* s = attackSmokeObject()) s->setActive(false);
}

bool CardMoveMonoBase::isFart() const {
  // The cast is needed because the lookup stores the cloud it finds in attackSmoke.
  const engine::SceneObject* s = const_cast<CardMoveMonoBase*>(this)->attackSmokeObject();
  return s && s->activeSelf();
}

void CardMoveMonoBase::PlayAnimation(const std::string& name) {
  if (FrameAniMono* f = creature()) f->Play(name);
}

// ---- the shot ---------------------------------------------------------------------------

void CardMoveMonoBase::Attack(float callbackTime, std::function<void()> callback) {
  engine::SceneObject* bullet = bulletPrefab.instantiate(firePosition(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  CardProjectileScript* projectile = bullet ? bullet->getComponent<CardProjectileScript>() : nullptr;
  if (!bullet) {
    core::Log::error("[CardMoveMonoBase] no bulletPrefab to fire");
  } else if (!projectile) {
    core::Log::error("[CardMoveMonoBase] the bulletPrefab has no CardProjectileScript");
  } else {
    const engine::SceneObject* aim = target.get();
    // Without a target the beam is aimed straight ahead, one forward vector from the muzzle.
    const glm::vec3 at = aim ? aim->transform().position() : firePosition() + transform().forward();
    projectile->Fire(at, callbackTime, std::move(callback));
  }
  // Reached even when nothing could be fired; the callback does not run in that case.
  PlayAnimation(FrameAniMono::ATK);
  state = State::Attack;
}

// Only the animation changes: state stays Attack until a move, a lock or Sleep sets it.
void CardMoveMonoBase::StopAttack() { PlayAnimation(FrameAniMono::IDLE); }

void CardMoveMonoBase::GetHit() {
  if (engine::AudioSource* source = sceneObject().getComponent<engine::AudioSource>()) source->play();
}

// ---- death and sleep ------------------------------------------------------------------

void CardMoveMonoBase::Death() {
  // Only the card and the creature are hidden. The monster itself stays active, because the death
  // cloud lies below it and would vanish with it.
  if (gui::UIPanel* card = cardPanel()) card->sceneObject().setActive(false);
  if (FrameAniMono* f = creature()) f->sceneObject().setActive(false);
  if (engine::SceneObject* smoke = deathSmokeObject()) smoke->setActive(true);
  if (engine::AudioSource* source = audioSource.get()) source->play();
}

void CardMoveMonoBase::Sleep() {
  if (state == State::Move) killRoam();
  StopFart();
  data.reset();
  // Takes back what Death did, so the next Spawn shows a whole monster without the death cloud.
  if (gui::UIPanel* card = cardPanel()) card->sceneObject().setActive(true);
  if (FrameAniMono* f = creature()) f->sceneObject().setActive(true);
  if (engine::SceneObject* smoke = deathSmokeObject()) smoke->setActive(false);
  sceneObject().setActive(false);
  state = State::Sleep;
}

// ---- the word tip -----------------------------------------------------------------------

void CardMoveMonoBase::ShowHeadIcon(bool showEn) {
  // Without a word the tip is sent with empty texts.
  const auto word = data.lock();
  SetCardTips(word ? word->en : std::string(), word ? word->ch : std::string(), transform().position(), showEn);
}

void CardMoveMonoBase::HideHeadIcon() {
  // Hiding is an ordinary tip with empty texts at an infinite position, sent through SetCardTips
  // so that an override receives it too.
  const float far = std::numeric_limits<float>::infinity();
  SetCardTips("", "", glm::vec3(far), true);
}

void CardMoveMonoBase::SetCardTips(const std::string& en, const std::string& cn, glm::vec3 position, bool showEn) {
  TopCmd::inst().SetCardTips(en, cn, position, showEn);
}
