/*
 * Loads characters from content packages, drives their body and face clips through hashed animator
 * parameters, walks them along points and passes hand and look-at requests to the IK component. A
 * load requests one package at a time, each arrival asking for the next, and the own package,
 * requested last, builds the object, reads its states and starts the first clips. The state lists
 * feed the idle picks and pose lookups, while the two current clip names decide whether a switch
 * changes anything. Callbacks that may come late hold weak references, and package callbacks also
 * check the load ticket. Without an object, animator or IK component, the calls that need it do
 * nothing or return a fallback.
 */
#include "courseware/elements/CharacterElements.h"

#include <cmath>
#include <random>
#include <utility>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/SceneObjectExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/EncryptDefine.h"
#include "world/ik/ElementActionIK.h"
#include "world/ik/IKRig.h"

namespace {

// The character turns at this many degrees per second while it walks.
constexpr float kTurnDegreesPerSecond = 60.0f;
// How far below the probe origin the floor is looked for.
constexpr float kFloorProbeLength = 1.0f;

// One engine shared by all characters, seeded once on first use, so the sequence of picks differs
// from run to run.
std::mt19937& generator() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

/// A uniformly random element of `candidates`; null when it is empty.
const CharacterStateMachineBehaviour* pickOne(const std::vector<const CharacterStateMachineBehaviour*>& candidates) {
  if (candidates.empty()) return nullptr;
  // Both bounds are inclusive: three candidates give 0 to 2. With an empty list, size() - 1 would
  // wrap to a huge index, hence the return above.
  std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
  return candidates[pick(generator())];
}

}  // namespace

// --- construction ---------------------------------------------------------------

AnimalElement::AnimalElement(std::string id) : ObjectElement(std::move(id)) {}

AnimalElement::AnimalElement(const nlohmann::json& item) : ObjectElement(item) {
  // The key is tested first because operator[] on a const json must not be used with a missing
  // key. A missing or null list leaves dependencies unset, which RequestNext counts as zero.
  if (item.is_object() && item.contains("dependencies") && !item["dependencies"].is_null()) {
    const nlohmann::json& list = item["dependencies"];
    if (!list.is_array()) {
      core::Log::error(core::format("{0}: dependencies is not a list; none are loaded", url));
    } else {
      // Collected in a local list so that one bad entry costs only itself; the others keep their
      // order, which is also the load order.
      std::vector<std::string> paths;
      for (const auto& path : list) {
        try {
          paths.push_back(JsonDataExtension::TextForm(path));
        } catch (const std::exception&) {
          // An object or list has no text form: a path cannot come of it.
          core::Log::error(core::format("{0}: a dependency that is no text is skipped", url));
        }
      }
      dependencies = std::move(paths);
    }
  }
  currentBodyClip = JsonDataExtension::ParseData<std::string>(item, "bodyAnim", "");
  currentFaceClip = JsonDataExtension::ParseData<std::string>(item, "faceAnim", "");
}

AnimalElement::~AnimalElement() {
  // The walk's steps call back into this element.
  if (walkSequence) walkSequence->kill();
}

// --- loading --------------------------------------------------------------------

void AnimalElement::Load(int, CompleteCallback onComplete, ProgressCallback onUpdate) {
  this->onComplete = std::move(onComplete);
  OnProgress = std::move(onUpdate);
  // A repeated load starts again from the first dependency.
  dependencyIndex = 0;
  state = ElementState::Loading;
  // The state and the new ticket must be in place before the request, since its callbacks compare
  // both and would drop a package that arrived earlier.
  ++m_loadTicket;
  RequestNext();
}

void AnimalElement::RequestNext() {
  const int ticket = m_loadTicket;
  core::WeakRef<AnimalElement> self(this);
  // A package that arrives after an unload or a newer load belongs to nobody.
  auto current = [self, ticket]() -> AnimalElement* {
    // Example: a load with ticket 1 is followed by one with ticket 2; a package requested under 1
    // then finds 2 here and is dropped. The state check also silences callbacks after a failed
    // load.
    AnimalElement* element = self.get();
    if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return nullptr;
    return element;
  };
  const int count = dependencies ? static_cast<int>(dependencies->size()) : 0;
  if (dependencyIndex < count) {
    const int index = dependencyIndex;
    // Caps the progress a dependency can report. With two dependencies the finished requests
    // report 1/3 and 2/3, and the own package then reports up to 1.
    const float share = static_cast<float>(index + 1) / static_cast<float>(count + 1);
    Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
        (*dependencies)[static_cast<std::size_t>(index)], true, EncryptDefine::animal,
        [current](std::shared_ptr<engine::ContentPackage> package) {
          if (AnimalElement* element = current()) element->OnDependencyArrived(std::move(package));
        },
        [current, share](float progress, float speed) {
          AnimalElement* element = current();
          if (element && element->OnProgress) element->OnProgress(share * progress, speed);
        });
    // The own package is requested only by the call that follows the last dependency's arrival.
    return;
  }
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      url, true, EncryptDefine::animal,
      [current](std::shared_ptr<engine::ContentPackage> package) {
        if (AnimalElement* element = current()) element->OnOwnPackageArrived(std::move(package));
      },
      [current](float progress, float speed) {
        AnimalElement* element = current();
        if (element && element->OnProgress) element->OnProgress(progress, speed);
      });
}

void AnimalElement::OnDependencyArrived(std::shared_ptr<engine::ContentPackage> package) {
  if (!package) {
    core::Log::error(core::format("{0}: dependency {1} did not load", url,
                                  (*dependencies)[static_cast<std::size_t>(dependencyIndex)]));
    // One missing dependency ends the whole load: neither the remaining ones nor the own package
    // are requested.
    state = ElementState::LoadFailed;
    CompleteCallback callback = onComplete;   // a copy: the callback may end this element's owner
    if (callback) callback(*this);
    return;
  }
  // The shared pointer kept here holds the dependency in memory while the packages that follow are
  // loaded.
  Packages.push_back(std::move(package));
  // Advanced before the next request, which reads it to choose between another dependency and the
  // own package.
  ++dependencyIndex;
  RequestNext();
}

void AnimalElement::OnOwnPackageArrived(std::shared_ptr<engine::ContentPackage> package) {
  // The order of the steps matters: the animator must be known before its states are read, and the
  // first clips may be taken from those states.
  if (engine::SceneObject* object = BuildFromPackage(std::move(package))) {
    ComputeBounds();
    RestoreLayer();
    animator = object->getComponent<engine::Animator>();
    // No reason to fail the load: the character still becomes Loaded, with empty state lists and
    // clip switches that do nothing.
    if (!animator) core::Log::error(core::format("{0}: the character has no animator", url));
    ReadStates();
    OnObjectBuilt();
    ApplyFirstAnimations();
    SetPose(Position, Rotation);
    state = ElementState::Loaded;
  } else {
    state = ElementState::LoadFailed;
  }
  // Copied for the same reason as in OnDependencyArrived; the state is already final, so the
  // callback can read it.
  CompleteCallback callback = onComplete;
  if (callback) callback(*this);
}

void AnimalElement::ReadStates() {
  // Clearing ends the life of the records, so pointers from GetCurrentBodyState or
  // GetRandomFaceIdle must not be kept across a load or a re-showing. Without an animator both
  // lists stay empty.
  bodyStates.clear();
  faceStates.clear();
  engine::Animator* current = GetAnimator();
  if (!current) return;
  for (auto& record : CharacterStateMachineBehaviour::FromAnimator(*current)) {
    // The pose alone decides the list: Emotion goes to the face layer, whatever the category.
    if (record.pose == AnimationPose::Emotion)
      faceStates.push_back(std::move(record));
    else
      bodyStates.push_back(std::move(record));
  }
}

void AnimalElement::ApplyFirstAnimations() {
  // The defaults apply only when neither clip was given. A document that names just a face clip
  // gets no default body clip and ends in the logged case below.
  if (currentBodyClip.empty() && currentFaceClip.empty()) {
    if (!bodyStates.empty()) currentBodyClip = bodyStates.front().clipName;
    currentFaceClip = faceStates.empty() ? std::string() : faceStates.front().clipName;
  }
  engine::Animator* current = GetAnimator();
  if (!current) return;
  if (currentBodyClip.empty()) {
    // Nothing to start the body with: it stays in the animator's first state.
    core::Log::error(core::format("{0}: the character has no body animation to start with", url));
  } else {
    current->setInteger(BodyHashParameter, engine::Animator::stringToHash(currentBodyClip));
  }
  if (!currentFaceClip.empty())
    current->setInteger(FaceHashParameter, engine::Animator::stringToHash(currentFaceClip));
}

engine::Animator* AnimalElement::GetAnimator() const {
  engine::Animator* current = animator.get();
  // A live animator counts only while the element still has its object, so callers need just this
  // one null check.
  return current && GetSceneObject() ? current : nullptr;
}

// --- showing and hiding ----------------------------------------------------------

void AnimalElement::SetActive(bool active) {
  engine::SceneObject* object = GetSceneObject();
  // Repeating the present state is ignored; hiding twice or showing twice neither clears the clips
  // nor reads the states again.
  if (!object || object->activeSelf() == active) return;
  object->setActive(active);
  if (!active) {
    // With the names forgotten, the first request after showing counts as a change, even for the
    // clip that played before, and sets its parameter again.
    currentBodyClip.clear();
    currentFaceClip.clear();
  } else {
    ReadStates();
  }
}

// --- animations ------------------------------------------------------------------

void AnimalElement::SetAnimations(const std::string& bodyClip, const std::string& faceClip) {
  engine::SceneObject* object = GetSceneObject();
  // A hidden parent blocks the switch too. The current names stay untouched, so the same request
  // still counts as a change later.
  if (!object || !object->activeInHierarchy()) return;
  ApplyAnimations(bodyClip, faceClip, false);
}

void AnimalElement::PlayAnimationsImmediately(const std::string& bodyClip, const std::string& faceClip) {
  ApplyAnimations(bodyClip, faceClip, true);
}

void AnimalElement::ApplyAnimations(const std::string& bodyClip, const std::string& faceClip, bool immediate) {
  engine::Animator* current = GetAnimator();
  if (!current) return;
  // Comes before the comparisons, so any request lifts a pause, even one whose clips are empty or
  // already current.
  if (current->speed() == 0.0f) current->setSpeed(1.0f);
  // An empty name leaves its layer alone. With "walk" current, a request for "walk" and "smile"
  // touches only the face.
  if (!bodyClip.empty() && bodyClip != currentBodyClip) {
    currentBodyClip = bodyClip;
    if (immediate) current->play(bodyClip, 0);
    // Also set after an immediate play; otherwise the parameter would keep the hash of the
    // previous clip while the new state runs.
    current->setInteger(BodyHashParameter, engine::Animator::stringToHash(bodyClip));
  }
  if (!faceClip.empty() && faceClip != currentFaceClip) {
    currentFaceClip = faceClip;
    if (immediate) current->play(faceClip, 1);
    current->setInteger(FaceHashParameter, engine::Animator::stringToHash(faceClip));
  }
}

void AnimalElement::SetAnimationStates(const CharacterStateMachineBehaviour* bodyState,
                                       const CharacterStateMachineBehaviour* faceState) {
  if (!bodyState) return;
  SetAnimations(bodyState->clipName, faceState ? faceState->clipName : std::string());
}

void AnimalElement::PlayIdle() { PlayIdleForPose(GetCurrentPose()); }

void AnimalElement::PlayIdleForPose(AnimationPose pose) {
  std::vector<const CharacterStateMachineBehaviour*> idles;
  for (const auto& record : bodyStates)
    if (record.category == AnimationCategory::待机 && record.pose == pose) idles.push_back(&record);
  // Without a fitting body idle the face pick is discarded as well, because SetAnimationStates
  // returns on a null body state. A pick equal to the current clip changes nothing.
  SetAnimationStates(pickOne(idles), GetRandomFaceIdle());
}

AnimationPose AnimalElement::GetCurrentPose() const {
  const CharacterStateMachineBehaviour* current = GetCurrentBodyState();
  // Hiding empties the current clip name, so the pose normally falls back to Stand until a new
  // body clip is set.
  return current ? current->pose : AnimationPose::Stand;
}

const CharacterStateMachineBehaviour* AnimalElement::GetCurrentBodyState() const {
  for (const auto& record : bodyStates)
    if (record.clipName == currentBodyClip) return &record;
  return nullptr;
}

AnimationPose AnimalElement::GetPoseOfBodyClip(const std::string& bodyClip) const {
  for (const auto& record : bodyStates)
    if (record.clipName == bodyClip) return record.pose;
  return AnimationPose::Stand;
}

const CharacterStateMachineBehaviour* AnimalElement::GetRandomFaceIdle() const {
  std::vector<const CharacterStateMachineBehaviour*> idles;
  for (const auto& record : faceStates)
    if (record.category == AnimationCategory::待机) idles.push_back(&record);
  // The result points into faceStates and is valid until the states are read again.
  return pickOne(idles);
}

void AnimalElement::PauseAnimation() {
  if (engine::Animator* current = GetAnimator()) current->setSpeed(0.0f);
}

void AnimalElement::ResumeAnimation() {
  if (engine::Animator* current = GetAnimator()) current->setSpeed(1.0f);
}

// --- walking ----------------------------------------------------------------------

void AnimalElement::WalkPath(const std::vector<glm::vec3>& points, float speed, bool onFloor,
                             std::function<void()> onComplete) {
  if (points.empty()) {
    core::Log::warning(core::format("{0}: a walk without points is ignored", url));
    return;
  }
  engine::Transform* transform = GetTransform();
  if (!transform) return;
  // Written as a negated condition so that NaN is refused along with zero, negative and infinite
  // speeds. A single point passes at any speed, since it produces no move.
  if (points.size() > 1 && !(speed > 0.0f && std::isfinite(speed))) {
    // No time can be given to the moves: the walk would never end.
    core::Log::error(core::format("{0}: a walk at speed {1} is ignored", url, speed));
    return;
  }
  // The replaced walk ends without its completion, so its caller's onComplete is not called.
  if (walkSequence) walkSequence->kill();
  auto sequence = tween::sequence();
  walkSequence = sequence;

  core::WeakRef<AnimalElement> self(this);
  // The whole walk is planned now, so each turn is measured from the heading planned for the
  // previous move, not from the live transform.
  glm::quat previousRotation = transform->rotation();
  double startTime = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const float distance = glm::length(points[i] - points[i - 1]);
    // The time comes from the listed points, not from where the character stands: points 3 apart
    // at speed 2 take 1.5 s. The first point thus only times and aims the first move. Two equal
    // points give a move of zero time.
    const double moveTime = distance / speed;
    glm::vec3 direction = points[i] - points[i - 1];
    // Dropping the height keeps the character upright on slopes; the distance above still counts
    // it.
    direction.y = 0.0f;
    // A step straight up or down, or none at all, has no heading: keep the one there is.
    glm::quat rotation = previousRotation;
    if (glm::length(direction) > 1e-6f) {
      rotation = engine::lookRotation(direction);
      // A quaternion and its negative are the same rotation. A negative dot product means the two
      // lie on opposite sides, and flipping the sign makes the interpolation take the short way.
      if (glm::dot(previousRotation, rotation) < 0.0f) rotation = -rotation;
    }
    // A quarter turn needs 90 / 60 = 1.5 s. If the move lasts only 1 s, the turn is squeezed into
    // that second, so it is over before the next move's turn begins.
    const double turnTime =
        std::min(static_cast<double>(engine::angleBetween(previousRotation, rotation)) / kTurnDegreesPerSecond, moveTime);

    tween::TweenPtr move = tween::moveTo(*transform, points[i], moveTime);
    move->setEase(tween::Ease::Linear);
    if (onFloor)
      move->onUpdate([self] {
        // Runs on the move's updates and replaces only the height the tween has set.
        if (AnimalElement* element = self.get()) element->SnapToFloor();
      });
    sequence->append(move);
    tween::TweenPtr turn = tween::rotateTo(*transform, rotation, turnTime);
    turn->setEase(tween::Ease::Linear);
    // Append puts the moves one after another, while insert places the turn at the start of its
    // own move, so both run together. Moves of 2 s and 3 s have their turns at 0 and 2.
    sequence->insert(startTime, turn);

    previousRotation = rotation;
    startTime += moveTime;
  }
  // Weak, because a strong pointer captured by the sequence's own callback would keep the sequence
  // alive for good.
  std::weak_ptr<tween::Tween> walk = sequence;
  sequence->onComplete([self, walk, onComplete = std::move(onComplete)] {
    AnimalElement* element = self.get();
    if (!element) return;
    // Cleared only if this is still the current walk, and before the caller's callback, which may
    // start a new walk that must not be dropped.
    if (element->walkSequence == walk.lock()) element->walkSequence.reset();
    if (onComplete) onComplete();
  });
}

void AnimalElement::StopWalk() {
  if (!walkSequence) return;
  // The member is emptied before the kill, and the local pointer keeps the walk alive until the
  // kill is done.
  tween::TweenPtr walk = std::move(walkSequence);
  walkSequence.reset();
  walk->kill();
}

void AnimalElement::PauseWalk() {
  if (walkSequence) walkSequence->pause();
}

void AnimalElement::ResumeWalk() {
  if (walkSequence) walkSequence->play();
}

void AnimalElement::SnapToFloor() {
  engine::SceneObject* object = GetSceneObject();
  if (!object) return;
  engine::Transform& transform = object->transform();
  const glm::vec3 position = transform.position();
  engine::RaycastHit hit;
  const std::uint32_t mask = engine::Layers::maskOf(engine::Layers::nameToLayer("Floor"));
  // Example: with the default offset, a character at height 2 is probed from 2.5 down to 1.5, so a
  // floor at 1.7 is taken and one at 1.4 is not. On a miss the height stays as it is.
  if (!engine::Physics::raycast(position + floorProbeOffset, {0.0f, -1.0f, 0.0f}, kFloorProbeLength, mask, hit)) return;
  transform.setPosition({position.x, hit.point.y, position.z});
}

// --- humanoid ---------------------------------------------------------------------

void HumanoidElement::OnObjectBuilt() {
  // Replaces any reference to the rig of an earlier object, so a reload starts with the new one.
  if (engine::SceneObject* object = GetSceneObject()) actionIK = &IKRig::Attach(*object);
}

ElementActionIK* HumanoidElement::GetActionIK() const {
  // A character on its way out has no hands to use.
  engine::SceneObject* object = GetSceneObject();
  if (!object) return nullptr;
  // The weak reference turns null when the component is destroyed, which leads to a fresh lookup
  // below.
  if (ElementActionIK* kept = actionIK.get()) return kept;
  // Looked up once per object: a reloaded character has a new one.
  actionIK = object->getComponent<ElementActionIK>();
  return actionIK.get();
}

bool HumanoidElement::HasActionIK() const { return GetActionIK() != nullptr; }

bool HumanoidElement::HasRightHandTarget() const {
  ElementActionIK* ik = GetActionIK();
  return ik && ik->HasRightHandTarget();
}

engine::Transform* HumanoidElement::GetHeadTransform() const {
  ElementActionIK* ik = GetActionIK();
  return ik ? ik->headBone() : nullptr;
}

engine::Transform* HumanoidElement::GetPelvisTransform() const {
  ElementActionIK* ik = GetActionIK();
  return ik ? ik->pelvisBone() : nullptr;
}

engine::AudioSource* HumanoidElement::GetAudioSource() {
  engine::SceneObject* object = GetSceneObject();
  if (!object) return nullptr;
  return &SceneObjectExtension::GetOrAddComponent<engine::AudioSource>(*object);
}

void HumanoidElement::TakeInstantly() {
  if (ElementActionIK* ik = GetActionIK()) ik->OneHandTakeMoment();
}

void HumanoidElement::MountOrnament(engine::SceneObject* ornament, const std::string& anchor, glm::vec3 localPosition,
                                    glm::vec3 localEuler, bool tween) {
  ElementActionIK* ik = GetActionIK();
  if (!ik) return;
  // The object needs no check here, since GetActionIK returns null without one.
  const float scale = GetSceneObject()->transform().localScale().x;
  // The Euler angles go before the position, the reverse of this method's own parameters. Both are
  // vec3, so swapping them would compile unnoticed.
  ik->FreeMoungtingOrnament(ornament, anchor, localEuler, localPosition, scale, tween);
}

void HumanoidElement::ReachToTake(glm::vec3 handPosition) {
  if (ElementActionIK* ik = GetActionIK())
    ik->OnHandDynamic(handPosition, IKActionEnum::SingleHandTake1, true, "OnDynamicActionOver",
                      interaction::Effector::RightHand, 0.5f);
}

bool HumanoidElement::IsHandActionMidway() const {
  ElementActionIK* ik = GetActionIK();
  // Also false without an IK component, so code that waits for this after ReachToTake should check
  // HasActionIK first, or it would wait for ever.
  return ik && ik->IsActionMidDuring();
}

engine::SceneObject* HumanoidElement::DetachRightHandOrnament() {
  ElementActionIK* ik = GetActionIK();
  if (!ik) return nullptr;
  // Read before the next call clears it; afterwards the rig could no longer name the ornament.
  engine::SceneObject* held = ik->RightHandOrnament();
  ik->RightHandOrnament(nullptr);
  return held;
}

void HumanoidElement::StopHandAction() {
  if (ElementActionIK* ik = GetActionIK()) ik->OneHandDynamicStop();
}

void HumanoidElement::ReachToPlace(glm::vec3 handPosition) {
  if (ElementActionIK* ik = GetActionIK()) ik->OnHandDynamicRelease(handPosition);
}

void HumanoidElement::HandOutAndHold(glm::vec3 handPosition) {
  if (ElementActionIK* ik = GetActionIK()) ik->OneHandOutPause(handPosition);
}

void HumanoidElement::ResumeHandActions() {
  if (ElementActionIK* ik = GetActionIK()) ik->OneHandDynamicResumeAll();
}

void HumanoidElement::LookAtElement(ObjectElement* target) {
  ElementActionIK* ik = GetActionIK();
  if (!ik || !target) return;
  if (auto* humanoid = dynamic_cast<HumanoidElement*>(target)) {
    // A humanoid without a head bone is not given up: it falls through to the line below and is
    // looked at as a plain object.
    if (engine::Transform* head = humanoid->GetHeadTransform()) {
      ik->LookAtTarget(&head->sceneObject());
      return;
    }
  }
  if (engine::SceneObject* object = target->GetSceneObject()) ik->LookAtTarget(object);
}

void HumanoidElement::ReleaseLookAt() {
  if (ElementActionIK* ik = GetActionIK()) ik->ReleaseLookAt();
}
