/*
 * Carries out the NPC actions on the elements they were given. Each constructor parses its item
 * and raises MalformedItemError when a required key is missing; elements and props are set
 * afterwards, so the methods check them at the time of use. Begin starts a glide, walk, reach or
 * pose. The three hand actions also override Tick, because the prop can change hands only once the
 * hand has arrived, which they ask the humanoid about after each base tick. Reset rewinds the
 * count and, in most actions, also stops or restores what was started.
 */
#include "courseware/behaviours/NpcBehaviors.h"

#include <algorithm>
#include <limits>

#include "courseware/CoursewareItems.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "courseware/elements/PropsElement.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace {

constexpr float kSecondsPerTick = 0.1f;

// Builds the whole log text, for example: NpcPathBehavior of "a1" has no points; the item is
// skipped. The element id appears in it, which is why the ParseJson methods run the base ParseJson
// first.
[[noreturn]] void ThrowMalformed(const char* behavior, const std::string& elementId, const char* why) {
  std::string message = behavior;
  message += " of \"";
  message += elementId;
  message += "\" ";
  message += why;
  message += "; the item is skipped";
  throw MalformedItemError(message);
}

[[noreturn]] void ThrowMissing(const char* behavior, const std::string& elementId, const char* key) {
  std::string why = "needs \"";
  why += key;
  why += "\"";
  ThrowMalformed(behavior, elementId, why.c_str());
}

// The text of a key the action needs: without it there is nothing to parse.
std::string RequiredText(const nlohmann::json& item, const char* key, const char* behavior,
                         const std::string& elementId) {
  // Checked before at(), which would throw the JSON library's own exception for an absent key;
  // Create catches only MalformedItemError.
  if (!JsonDataExtension::ContainsKey(item, key)) ThrowMissing(behavior, elementId, key);
  return JsonDataExtension::TextForm(item.at(key));
}

glm::vec3 RequiredVector(const nlohmann::json& item, const char* key, const char* behavior,
                         const std::string& elementId) {
  return StringExtension::ToVector3(RequiredText(item, key, behavior, elementId));
}

// The entries of a required array of texts, each read by `read`.
template <class T, class Read>
std::vector<T> RequiredArray(const nlohmann::json& item, const char* key, const char* behavior,
                             const std::string& elementId, Read read) {
  if (!JsonDataExtension::ContainsKey(item, key)) ThrowMissing(behavior, elementId, key);
  const nlohmann::json& list = item.at(key);
  // A range-for over a JSON text would visit that text as a single entry, and over an object its
  // values, so anything but an array is refused before the loop.
  if (!list.is_array()) {
    std::string why = "needs \"";
    why += key;
    why += "\" as an array";
    ThrowMalformed(behavior, elementId, why.c_str());
  }
  std::vector<T> values;
  values.reserve(list.size());
  for (const auto& entry : list) values.push_back(read(JsonDataExtension::TextForm(entry)));
  return values;
}

std::string OptionalText(const nlohmann::json& item, const char* key) {
  return JsonDataExtension::ParseData<std::string>(item, key, std::string());
}

// The world rotation of the element's object; identity without one.
glm::quat CurrentRotation(const ObjectElement& element) {
  engine::SceneObject* object = element.GetSceneObject();
  // glm's quaternion constructor takes w first, so this is the identity.
  return object ? object->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// The rotation looking along `along`; a direction of no length keeps the element's rotation.
glm::quat FacingAlong(glm::vec3 along, const ObjectElement& element) {
  // The squared length is enough to tell a zero vector, which has no direction to look along.
  return glm::dot(along, along) > 0.0f ? engine::lookRotation(along) : CurrentRotation(element);
}

}  // namespace

// ---- NpcKeyframeMoveBehavior ----

NpcKeyframeMoveBehavior::NpcKeyframeMoveBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcKeyframeMoveBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  constexpr const char* type = "NpcKeyframeMoveBehavior";
  // Longer arrays are accepted, but only entries 0 and 1 are used by the move.
  positions = RequiredArray<glm::vec3>(item, "positions", type, elementId,
                                       [](const std::string& text) { return StringExtension::ToVector3(text); });
  rotations = RequiredArray<glm::quat>(item, "rotations", type, elementId,
                                       [](const std::string& text) { return StringExtension::ToQuaternion(text); });
  // A move needs its start and its end pose.
  if (!HasPoses()) ThrowMalformed(type, elementId, "needs two positions and two rotations");
}

void NpcKeyframeMoveBehavior::Begin() {
  if (!element || !HasPoses()) return;
  // The start pose is set outright, so the glide leaves from there and not from wherever the
  // element stood before.
  element->SetPose(positions[0], rotations[0]);
  // An instant move (-1 ticks) glides in no time; End puts it there in the same tick.
  const float seconds = std::max(0.0f, static_cast<float>(duration) * kSecondsPerTick);
  // The rotation goes before the position here, the reverse of SetPose. A duration of 25 gives 2.5
  // s for both, while End comes 26 ticks after Begin, so the glide has about one tick to spare.
  element->TweenPose(rotations[1], positions[1], seconds, seconds);
  if (auto* animal = dynamic_cast<AnimalElement*>(element)) animal->PlayIdle();
}

void NpcKeyframeMoveBehavior::End() {
  if (!element || !HasPoses()) return;
  // Sets the end pose itself instead of relying on the glide to have reached it, which also makes
  // a move of -1 ticks arrive at once.
  element->SetPose(positions[1], rotations[1]);
  element->StopTweens();
}

// Unlike End, this puts the element back at the start pose, so a repeated loop shows it there even
// before the next Begin.
void NpcKeyframeMoveBehavior::Reset() {
  NpcBehavior::Reset();
  if (!element || !HasPoses()) return;
  element->SetPose(positions[0], rotations[0]);
  element->StopTweens();
  if (auto* animal = dynamic_cast<AnimalElement*>(element)) animal->PlayIdle();
}

// ---- NpcCharacterAnimationBehavior ----

NpcCharacterAnimationBehavior::NpcCharacterAnimationBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcCharacterAnimationBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  bodyAnim = OptionalText(item, "bodyAnim");
  faceAnim = OptionalText(item, "faceAnim");
}

// There is no End or Reset for this action: the animations stay on the character until something
// else changes them, and a Reset only lets the next Tick set them again.
void NpcCharacterAnimationBehavior::Begin() {
  auto* animal = dynamic_cast<AnimalElement*>(element);
  if (!animal) {
    WarnMissing("character");
    return;
  }
  animal->SetAnimations(bodyAnim, faceAnim);
}

// ---- NpcPoseBehavior ----

NpcPoseBehavior::NpcPoseBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcPoseBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  constexpr const char* type = "NpcPoseBehavior";
  position = RequiredVector(item, "position", type, elementId);
  rotation = RequiredVector(item, "rotation", type, elementId);
  bodyAnim = OptionalText(item, "bodyAnim");
  faceAnim = OptionalText(item, "faceAnim");
}

void NpcPoseBehavior::Begin() {
  if (!element) return;
  engine::SceneObject* object = element->GetSceneObject();
  if (!object) {
    WarnMissing("object");
    return;
  }
  // The element leaves its parent before the pose is set, so an object that was attached to
  // something no longer follows it afterwards.
  object->transform().setParent(nullptr, true);
  element->SetPose(position, engine::quatFromEuler(rotation));
  // Returning here keeps a plain object that is only posed from being warned about as a missing
  // character. It also means that faceAnim is applied only together with a bodyAnim.
  if (bodyAnim.empty()) return;
  if (auto* animal = dynamic_cast<AnimalElement*>(element))
    animal->SetAnimations(bodyAnim, faceAnim);
  else
    WarnMissing("character to animate");
}

void NpcPoseBehavior::Reset() {
  NpcBehavior::Reset();
  // The count is already back at -1, so Begin runs once here and once more on the next Tick; both
  // set the same pose.
  Begin();
}

// ---- NpcPathBehavior ----

NpcPathBehavior::NpcPathBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcPathBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  constexpr const char* type = "NpcPathBehavior";
  onFloor = JsonDataExtension::ParseData<bool>(item, "onFloor", true);
  points = RequiredArray<glm::vec3>(item, "points", type, elementId,
                                    [](const std::string& text) { return StringExtension::ToVector3(text); });
  // Without a single point there is nowhere to put the character. One point
  // is a walk that has arrived: the character stands on it, as the timeline's
  // own path behaviour does.
  if (points.empty()) ThrowMalformed(type, elementId, "has no points");
  bodyAnim = OptionalText(item, "bodyAnim");
  faceAnim = OptionalText(item, "faceAnim");
}

AnimalElement* NpcPathBehavior::Character() {
  auto* animal = dynamic_cast<AnimalElement*>(element);
  if (!animal) WarnMissing("character");
  return animal;
}

float NpcPathBehavior::GetPathLength() const {
  float length = 0.0f;
  // The points (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7. With a single point the loop doesn't
  // run and the length is 0.
  for (std::size_t k = 1; k < points.size(); ++k) length += glm::distance(points[k - 1], points[k]);
  return length;
}

float NpcPathBehavior::GetSpeed() {
  // Zero stands for "not computed yet". A length of 7 over 35 ticks gives 7 / 3.5 = 2 units per
  // second. Once set, the value is kept through Reset too, so points or duration changed after the
  // first call have no effect on it.
  if (speed == 0.0f) {
    const float seconds = static_cast<float>(duration) * kSecondsPerTick;
    const float length = GetPathLength();
    // No ticks or no length would give an infinite, NaN or zero speed, which
    // no walk can take: the largest speed stands for "at once".
    speed = seconds <= 0.0f || length <= 0.0f ? std::numeric_limits<float>::max() : length / seconds;
  }
  return speed;
}

void NpcPathBehavior::Begin() {
  AnimalElement* character = Character();
  if (!character || points.empty()) return;
  character->SetAnimations(bodyAnim, faceAnim);
  // A single point gives a zero vector, for which FacingAlong keeps the current rotation.
  const glm::vec3 along = points.size() >= 2 ? points[1] - points[0] : glm::vec3(0.0f);
  character->SetPose(points[0], FacingAlong(along, *character));
  // The walk starts after the pose is set, so it leaves from the first point. With one point there
  // is no segment to walk and the character just stands there.
  if (points.size() >= 2) character->WalkPath(points, GetSpeed(), onFloor, nullptr);
}

void NpcPathBehavior::End() {
  AnimalElement* character = Character();
  if (!character || points.empty()) return;
  // The walk ends before the final pose is set, so it can't move the character off the last point
  // afterwards.
  character->StopWalk();
  const glm::vec3 last = points.back();
  // Only the last segment counts: for (0,0,0), (3,0,0), (3,0,4) the character ends facing along
  // (0,0,4).
  const glm::vec3 along = points.size() >= 2 ? last - points[points.size() - 2] : glm::vec3(0.0f);
  character->SetPose(last, FacingAlong(along, *character));
  character->PlayIdle();
}

void NpcPathBehavior::Reset() {
  NpcBehavior::Reset();
  // Casts directly instead of calling Character(), so a reset logs no warning. The character stays
  // where it stopped; the next Begin puts it on the first point.
  auto* character = dynamic_cast<AnimalElement*>(element);
  if (!character) return;
  character->StopWalk();
  character->PlayIdle();
}

// ---- NpcPickUpPropBehavior ----

NpcPickUpPropBehavior::NpcPickUpPropBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcPickUpPropBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  constexpr const char* type = "NpcPickUpPropBehavior";
  // The prop's id and the anchor may be absent. The id is handed out by GetElementIds, and the
  // element found for it comes back through SetElements.
  propsId = OptionalText(item, "propsId");
  position = RequiredVector(item, "position", type, elementId);
  anchor = OptionalText(item, "anchor");
  localPosition = RequiredVector(item, "localPosition", type, elementId);
  localEuler = RequiredVector(item, "localEuler", type, elementId);
}

void NpcPickUpPropBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  prop = elements.empty() ? nullptr : dynamic_cast<PropsElement*>(elements[0]);
}

HumanoidElement* NpcPickUpPropBehavior::Human() {
  auto* human = dynamic_cast<HumanoidElement*>(element);
  // The humanoid is checked before the prop, and since an action warns once, only the first lack
  // is logged. Begin and Tick both go through here, so Mount may use the prop and its object
  // without checking.
  if (!human) {
    WarnMissing("humanoid");
    return nullptr;
  }
  if (!prop || !prop->GetSceneObject()) {
    WarnMissing("prop");
    return nullptr;
  }
  return human;
}

void NpcPickUpPropBehavior::Mount(HumanoidElement& human, bool tween) {
  human.MountOrnament(prop->GetSceneObject(), anchor, localPosition, localEuler, tween);
}

void NpcPickUpPropBehavior::Begin() {
  HumanoidElement* human = Human();
  if (!human) return;
  // Only -1 means instant; a duration of 0 still reaches. The instant take of the right hand is
  // for its own anchor, while on another anchor the prop is mounted with no hand action.
  if (duration == -1) {
    if (anchor == "RightHandAnchor") human->TakeInstantly();
    Mount(*human, false);
  } else {
    human->ReachToTake(position);
  }
}

void NpcPickUpPropBehavior::Tick() {
  // The base tick comes first because it may call Begin, which starts the reach that the next
  // check asks about.
  NpcBehavior::Tick();
  HumanoidElement* human = Human();
  // A hand that already has a target is left alone, so the prop isn't mounted again on each later
  // tick while the hand is midway.
  if (human && human->IsHandActionMidway() && !human->HasRightHandTarget()) Mount(*human, true);
}

void NpcPickUpPropBehavior::Reset() {
  NpcBehavior::Reset();
  // An instant pick-up keeps its prop through a reset; only an action with at least one tick gives
  // it up.
  if (duration <= 0) return;
  // Without its prop the action never took anything: what the hand holds is not its to drop.
  auto* human = dynamic_cast<HumanoidElement*>(element);
  if (!human || !prop || !prop->GetSceneObject()) return;
  human->DetachRightHandOrnament();   // the prop stays where it is in the world
  human->StopHandAction();
}

// ---- NpcPutDownPropBehavior ----

NpcPutDownPropBehavior::NpcPutDownPropBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcPutDownPropBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  constexpr const char* type = "NpcPutDownPropBehavior";
  handPosition = RequiredVector(item, "handPosition", type, elementId);
  placePosition = RequiredVector(item, "placePosition", type, elementId);
}

HumanoidElement* NpcPutDownPropBehavior::Human() {
  auto* human = dynamic_cast<HumanoidElement*>(element);
  if (!human) WarnMissing("humanoid");
  return human;
}

void NpcPutDownPropBehavior::Begin() {
  // No prop is named by this action: it puts down whatever the right hand holds, which is looked
  // up only when the hand has arrived.
  if (HumanoidElement* human = Human()) human->ReachToPlace(handPosition);
}

void NpcPutDownPropBehavior::Tick() {
  NpcBehavior::Tick();
  HumanoidElement* human = Human();
  // Waits until the hand is midway and has a target; until both hold, a tick does nothing beyond
  // the base count.
  if (!human || !human->IsHandActionMidway() || !human->HasRightHandTarget()) return;
  human->StopHandAction();
  engine::SceneObject* held = human->DetachRightHandOrnament();
  // With nothing detached there is nothing to place, though the hand action has already been
  // stopped.
  if (!held) return;
  // The prop is set on placePosition itself, not left where the hand let go, and the identity
  // rotation drops any tilt it had in the hand.
  held->transform().setPosition(placePosition);
  held->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ---- NpcHandOverPropBehavior ----

NpcHandOverPropBehavior::NpcHandOverPropBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcHandOverPropBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  constexpr const char* type = "NpcHandOverPropBehavior";
  humanBId = OptionalText(item, "humanBId");
  handPosition = RequiredVector(item, "handPosition", type, elementId);
  anchor = OptionalText(item, "anchor");
  localPosition = RequiredVector(item, "localPosition", type, elementId);
  localEuler = RequiredVector(item, "localEuler", type, elementId);
}

void NpcHandOverPropBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  humanB = elements.empty() ? nullptr : dynamic_cast<HumanoidElement*>(elements[0]);
}

HumanoidElement* NpcHandOverPropBehavior::Giver() {
  auto* giver = dynamic_cast<HumanoidElement*>(element);
  if (!giver) {
    WarnMissing("humanoid giver");
    return nullptr;
  }
  // Tick uses humanB without a check of its own, so a null here has to come before any use of the
  // giver.
  if (!humanB) {
    WarnMissing("humanoid receiver");
    return nullptr;
  }
  return giver;
}

void NpcHandOverPropBehavior::Begin() {
  HumanoidElement* giver = Giver();
  if (!giver) return;
  // Each Begin sets the phase anew, so a value left from an earlier run, such as Done, can't block
  // the next handover.
  phase = HandActionPhase::FirstHand;
  giver->HandOutAndHold(handPosition);
}

void NpcHandOverPropBehavior::Tick() {
  NpcBehavior::Tick();
  HumanoidElement* giver = Giver();
  if (!giver) return;
  // At most one step is taken per tick: FirstHand to SecondHand when the giver's hand is out, then
  // SecondHand to Done when the receiver's hand is there. Done matches neither branch, so the prop
  // passes over once for each Begin.
  if (giver->IsHandActionMidway() && phase == HandActionPhase::FirstHand) {
    humanB->ReachToTake(handPosition);
    phase = HandActionPhase::SecondHand;
  } else if (humanB->IsHandActionMidway() && phase == HandActionPhase::SecondHand) {
    phase = HandActionPhase::Done;
    giver->ResumeHandActions();
    // A giver with empty hands has nothing to give: the receiver's hand goes back empty.
    if (engine::SceneObject* held = giver->DetachRightHandOrnament())
      humanB->MountOrnament(held, anchor, localPosition, localEuler, true);
  }
}

void NpcHandOverPropBehavior::Reset() {
  NpcBehavior::Reset();
  // Without a giver the receiver took nothing here: what it holds is not this action's.
  if (!humanB || !dynamic_cast<HumanoidElement*>(element)) return;
  // Only the receiver is reset here; the giver's hand is left as it is.
  humanB->StopHandAction();
  humanB->DetachRightHandOrnament();
}

// ---- NpcPlacePropBehavior ----

NpcPlacePropBehavior::NpcPlacePropBehavior(const nlohmann::json& item) { ParseJson(item); }

void NpcPlacePropBehavior::ParseJson(const nlohmann::json& item) {
  NpcBehavior::ParseJson(item);
  constexpr const char* type = "NpcPlacePropBehavior";
  propsId = OptionalText(item, "propsId");
  position = RequiredVector(item, "position", type, elementId);
  euler = RequiredVector(item, "euler", type, elementId);
}

void NpcPlacePropBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  prop = elements.empty() ? nullptr : dynamic_cast<PropsElement*>(elements[0]);
}

void NpcPlacePropBehavior::Begin() {
  // Only the prop is checked and moved; the action's own element isn't used, so it may be missing.
  if (!prop || !prop->GetSceneObject()) {
    WarnMissing("prop");
    return;
  }
  prop->SetPose(position, engine::quatFromEuler(euler));
}

void NpcPlacePropBehavior::Reset() {
  NpcBehavior::Reset();
  // Puts the prop in place without waiting for the next Tick, which will run Begin again because
  // the count is back at -1.
  Begin();
}
