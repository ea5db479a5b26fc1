/*
 * Hands body and face clips to a character while the timeline holds this behaviour in its active
 * list. Collect decides which animation of one element id has the slot, Refresh applies the clips,
 * and Stop falls back to the idle. The character is looked up by cast at each call, so a missing
 * or different element leaves the animator alone while the states still change.
 */
#include "courseware/behaviours/CharacterAnimationBehavior.h"

#include <algorithm>

#include "courseware/elements/CharacterElements.h"
#include "framework/utils/JsonDataExtension.h"

CharacterAnimationBehavior::CharacterAnimationBehavior(const nlohmann::json& item) : CoursewareBehavior(item) {
  // The base constructor cannot reach this override, so the clip keys are read here.
  CharacterAnimationBehavior::ParseJson(item);
}
CharacterAnimationBehavior::CharacterAnimationBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : CoursewareBehavior(startFrame, endFrame, element) {}
CharacterAnimationBehavior::CharacterAnimationBehavior(int startFrame, int endFrame, std::string elementId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)) {}

void CharacterAnimationBehavior::ParseJson(const nlohmann::json& item) {
  CoursewareBehavior::ParseJson(item);
  bodyAnim = JsonDataExtension::ParseData<std::string>(item, "bodyAnim", "");
  faceAnim = JsonDataExtension::ParseData<std::string>(item, "faceAnim", "");
  immediate = JsonDataExtension::ParseData<bool>(item, "immediate", false);
}

AnimalElement* CharacterAnimationBehavior::Character() const { return dynamic_cast<AnimalElement*>(element); }

void CharacterAnimationBehavior::Collect(RefreshState refresh, int frame, List& list) {
  // At Init the timeline gives each character the idle of its first
  // animation's pose instead.
  if (refresh == RefreshState::Init || frame < GetStartFrame()) return;
  const std::string& ownId = GetElementId();
  auto other = std::find_if(list.begin(), list.end(), [&](const CoursewareBehavior* b) {
    return b->GetElementId() == ownId && dynamic_cast<const CharacterAnimationBehavior*>(b) != nullptr;
  });
  if (other == list.end()) {
    list.push_back(this);
    return;
  }
  // A holder in range keeps the slot even from a later start: with 10 to 30 held, one starting at
  // 20 is turned away at frame 25 and takes over at 35.
  if ((*other)->IsInRange(frame)) return;
  if ((*other)->GetStartFrame() >= GetStartFrame()) {
    // The initial pose ends a finished animation without taking its place:
    // its Stop gives the character back to its idles.
    if (isInitialPose) list.erase(other);
    return;
  }
  list.erase(other);
  list.push_back(this);
}

void CharacterAnimationBehavior::Refresh(RefreshState refresh, int) {
  // The current state is not checked, so each refresh hands the clips over again.
  if (AnimalElement* character = Character()) {
    if (immediate) {
      character->PlayAnimationsImmediately(bodyAnim, faceAnim);
    } else {
      character->SetAnimations(bodyAnim, faceAnim);
    }
  }
  state = refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
}

void CharacterAnimationBehavior::Stop(int) {
  // Once asleep, a repeated Stop must not cut into clips another behaviour has since started.
  if (state != BehaviorState::Sleep) {
    if (AnimalElement* character = Character()) character->PlayIdle();
  }
  state = BehaviorState::Sleep;
}

void CharacterAnimationBehavior::Pause() {
  if (AnimalElement* character = Character()) character->PauseAnimation();
}

void CharacterAnimationBehavior::Resume() {
  if (AnimalElement* character = Character()) character->ResumeAnimation();
}
