#include "courseware/behaviours/PropHandBehaviors.h"

#include <algorithm>
#include <initializer_list>

#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "world/ik/ElementActionIK.h"

namespace {

/// The text of a required key; a missing (or null) one makes the document unreadable.
std::string RequiredText(const nlohmann::json& item, const char* key, const char* type, const std::string& id) {
  if (!JsonDataExtension::ContainsKey(item, key)) {
    std::string message = type;
    message += " needs \"";
    message += key;
    message += "\": ";
    message += id;
    throw ValueFormatError(message);
  }
  return JsonDataExtension::TextForm(item.at(key));
}

glm::vec3 RequiredVector(const nlohmann::json& item, const char* key, const char* type, const std::string& id) {
  return StringExtension::ToVector3(RequiredText(item, key, type, id));
}

std::string OptionalText(const nlohmann::json& item, const char* key) {
  return JsonDataExtension::ParseData<std::string>(item, key, std::string());
}

const std::string& NameOf(const HumanoidElement* human) {
  static const std::string none;
  return human ? human->GetName() : none;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// ---- PropHandBehavior ----

bool PropHandBehavior::CompetesWith(const CoursewareBehavior& other) const {
  return dynamic_cast<const PropHandBehavior*>(&other) != nullptr;
}

void PropHandBehavior::Refresh(RefreshState refresh, int frame) {
  // A refresh in which the cameras stay out is still a playing one: were it
  // taken for a drag, every such tick would start the first hand again.
  const bool playing = refresh == RefreshState::Play || refresh == RefreshState::OverrideShoot;
  const BehaviorState after = playing ? BehaviorState::Play : BehaviorState::Drag;
  if (IsDone() || !HumansBound(frame)) {
    state = after;
    return;
  }
  if (!playing || startFrame == endFrame) {
    Immediate(frame);
  } else if (state != BehaviorState::Play) {
    Start(frame);
  } else {
    Advance(frame);
  }
  state = after;
}

void PropHandBehavior::Stop(int frame) {
  state = BehaviorState::Sleep;
  Undo(frame);
}

bool PropHandBehavior::HasNothingToMove(const HumanoidElement& human) {
  // Carrying and holding out move the hand's current target; without one
  // the hand never moves and never reports arriving. A character without
  // an IK never arrives either, but that is its own failure: left as it is.
  const ElementActionIK* ik = human.GetActionIK();
  return ik && !ik->DynamicEntity;
}

void PropHandBehavior::EndHandOf(HumanoidElement* human) const {
  if (!human) return;
  const ObjectElement* prop = Prop();
  const engine::SceneObject* object = prop ? prop->GetSceneObject() : nullptr;
  const ElementActionIK* ik = human->GetActionIK();
  // Only this prop is let go: the hand may hold something else of its own.
  if (object && ik && ik->RightHandOrnament() == object) human->DetachRightHandOrnament();
  human->StopHandAction();
}

ObjectElement* PropHandBehavior::Prop() const { return dynamic_cast<ObjectElement*>(element); }

bool PropHandBehavior::HasHumans(std::initializer_list<HumanoidElement*> humans, int frame) {
  const bool all = std::all_of(humans.begin(), humans.end(), [](const HumanoidElement* h) { return h != nullptr; });
  if (!all && !m_loggedMissing) {
    m_loggedMissing = true;
    core::Log::warning(core::format("{0}-->prop-hand behaviour {1} (type {2}) names no humanoid; it is skipped", frame,
                                    id, GetBehaviorType()));
  }
  return all;
}

HumanoidElement* PropHandBehavior::HumanAt(const std::vector<CoursewareElement*>& elements, std::size_t index) {
  return index < elements.size() ? dynamic_cast<HumanoidElement*>(elements[index]) : nullptr;
}

// ---- PickUpPropBehavior ----

PickUpPropBehavior::PickUpPropBehavior(const nlohmann::json& item) : PropHandBehavior(item) { ParseJson(item); }

PickUpPropBehavior::PickUpPropBehavior(int startFrame, int endFrame, ObjectElement* prop, HumanoidElement* human,
                                       glm::vec3 position, std::string anchor, glm::vec3 localPosition,
                                       glm::vec3 localEuler)
    : PropHandBehavior(startFrame, endFrame, prop),
      humanId(human ? human->id : std::string()),
      human(human),
      position(position),
      anchor(std::move(anchor)),
      localPosition(localPosition),
      localEuler(localEuler) {}

PickUpPropBehavior::PickUpPropBehavior(int startFrame, int endFrame, std::string propId, std::string humanId,
                                       glm::vec3 position, std::string anchor, glm::vec3 localPosition,
                                       glm::vec3 localEuler)
    : PropHandBehavior(startFrame, endFrame, std::move(propId)),
      humanId(std::move(humanId)),
      position(position),
      anchor(std::move(anchor)),
      localPosition(localPosition),
      localEuler(localEuler) {}

void PickUpPropBehavior::ParseJson(const nlohmann::json& item) {
  PropHandBehavior::ParseJson(item);
  constexpr const char* type = "PickUpPropBehavior";
  humanId = OptionalText(item, "humanId");
  position = RequiredVector(item, "position", type, id);
  anchor = OptionalText(item, "anchor");
  localPosition = RequiredVector(item, "localPosition", type, id);
  localEuler = RequiredVector(item, "localEuler", type, id);
}

void PickUpPropBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  human = HumanAt(elements, 0);
}

bool PickUpPropBehavior::HumansBound(int frame) { return HasHumans({human}, frame); }

void PickUpPropBehavior::Mount() {
  ObjectElement* prop = Prop();
  if (engine::SceneObject* object = prop ? prop->GetSceneObject() : nullptr)
    human->MountOrnament(object, anchor, localPosition, localEuler, true);
}

void PickUpPropBehavior::Immediate(int) {
  phase = HandActionPhase::Done;
  human->TakeInstantly();
  Mount();
}

void PickUpPropBehavior::Start(int) {
  phase = HandActionPhase::FirstHand;
  human->ReachToTake(position);
}

void PickUpPropBehavior::Advance(int) {
  if (!human->IsHandActionMidway()) return;
  phase = HandActionPhase::Done;
  Mount();
}

void PickUpPropBehavior::Undo(int frame) {
  if (phase == HandActionPhase::Done) phase = HandActionPhase::Idle;
  // Back to or before the pick-up: the character lets the prop go where it is.
  if (frame <= startFrame && human) {
    human->DetachRightHandOrnament();
    human->StopHandAction();
  }
}

// ---- PutDownPropBehavior ----

PutDownPropBehavior::PutDownPropBehavior(const nlohmann::json& item) : PropHandBehavior(item) { ParseJson(item); }

PutDownPropBehavior::PutDownPropBehavior(int startFrame, int endFrame, ObjectElement* prop, HumanoidElement* human,
                                         glm::vec3 handPosition, glm::vec3 placePosition)
    : PropHandBehavior(startFrame, endFrame, prop),
      humanId(human ? human->id : std::string()),
      human(human),
      handPosition(handPosition),
      placePosition(placePosition) {}

PutDownPropBehavior::PutDownPropBehavior(int startFrame, int endFrame, std::string propId, std::string humanId,
                                         glm::vec3 handPosition, glm::vec3 placePosition, glm::quat rotation)
    : PropHandBehavior(startFrame, endFrame, std::move(propId)),
      humanId(std::move(humanId)),
      handPosition(handPosition),
      placePosition(placePosition),
      rotation(rotation) {}

void PutDownPropBehavior::ParseJson(const nlohmann::json& item) {
  PropHandBehavior::ParseJson(item);
  constexpr const char* type = "PutDownPropBehavior";
  humanId = OptionalText(item, "humanId");
  handPosition = RequiredVector(item, "handPosition", type, id);
  placePosition = RequiredVector(item, "placePosition", type, id);
  rotation = StringExtension::ToQuaternion(RequiredText(item, "rotation", type, id));
}

void PutDownPropBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  human = HumanAt(elements, 0);
}

bool PutDownPropBehavior::HumansBound(int frame) { return HasHumans({human}, frame); }

void PutDownPropBehavior::Place() {
  // Posing reads an all-zero rotation as none (the element form gives no rotation).
  if (ObjectElement* prop = Prop()) prop->SetPose(placePosition, rotation);
}

void PutDownPropBehavior::Immediate(int frame) {
  phase = HandActionPhase::Done;
  human->StopHandAction();
  human->DetachRightHandOrnament();
  Place();
  core::Log::warning(core::format("{0}-->{1} StopHand", frame, NameOf(human)));
}

void PutDownPropBehavior::Start(int frame) {
  // A hand with nothing to carry (its hand-over was cut off and let the
  // prop go): the prop goes to its place at once.
  if (HasNothingToMove(*human)) {
    phase = HandActionPhase::Done;
    Place();
    core::Log::warning(core::format("{0}-->{1} PutDown", frame, NameOf(human)));
    return;
  }
  phase = HandActionPhase::FirstHand;
  human->ReachToPlace(handPosition);
  core::Log::warning(core::format("{0}-->{1} HandToPutdown", frame, NameOf(human)));
}

void PutDownPropBehavior::Advance(int frame) {
  if (!human->IsHandActionMidway()) return;
  phase = HandActionPhase::Done;
  human->DetachRightHandOrnament();
  Place();
  core::Log::warning(core::format("{0}-->{1} PutDown", frame, NameOf(human)));
}

void PutDownPropBehavior::Undo(int frame) {
  // The prop stays at its place until another action or movement moves it.
  phase = HandActionPhase::Idle;
  core::Log::warning(core::format("{0}-->{1} Stop", frame, NameOf(human)));
}

// ---- HandOverPropBehavior ----

HandOverPropBehavior::HandOverPropBehavior(const nlohmann::json& item) : PropHandBehavior(item) { ParseJson(item); }

HandOverPropBehavior::HandOverPropBehavior(int startFrame, int endFrame, ObjectElement* prop, HumanoidElement* humanA,
                                           HumanoidElement* humanB, glm::vec3 handPosition, std::string anchor,
                                           glm::vec3 localPosition, glm::vec3 localEuler)
    : PropHandBehavior(startFrame, endFrame, prop),
      humanAId(humanA ? humanA->id : std::string()),
      humanBId(humanB ? humanB->id : std::string()),
      humanA(humanA),
      humanB(humanB),
      handPosition(handPosition),
      anchor(std::move(anchor)),
      localPosition(localPosition),
      localEuler(localEuler) {}

HandOverPropBehavior::HandOverPropBehavior(int startFrame, int endFrame, std::string propId, std::string humanAId,
                                           std::string humanBId, glm::vec3 handPosition, std::string anchor,
                                           glm::vec3 localPosition, glm::vec3 localEuler)
    : PropHandBehavior(startFrame, endFrame, std::move(propId)),
      humanAId(std::move(humanAId)),
      humanBId(std::move(humanBId)),
      handPosition(handPosition),
      anchor(std::move(anchor)),
      localPosition(localPosition),
      localEuler(localEuler) {}

void HandOverPropBehavior::ParseJson(const nlohmann::json& item) {
  PropHandBehavior::ParseJson(item);
  constexpr const char* type = "HandOverPropBehavior";
  humanAId = OptionalText(item, "humanAId");
  humanBId = OptionalText(item, "humanBId");
  handPosition = RequiredVector(item, "handPosition", type, id);
  anchor = OptionalText(item, "anchor");
  localPosition = RequiredVector(item, "localPosition", type, id);
  localEuler = RequiredVector(item, "localEuler", type, id);
}

void HandOverPropBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  humanA = HumanAt(elements, 0);
  humanB = HumanAt(elements, 1);
}

bool HandOverPropBehavior::HumansBound(int frame) { return HasHumans({humanA, humanB}, frame); }

void HandOverPropBehavior::MountOnB() {
  ObjectElement* prop = Prop();
  if (engine::SceneObject* object = prop ? prop->GetSceneObject() : nullptr)
    humanB->MountOrnament(object, anchor, localPosition, localEuler, true);
}

void HandOverPropBehavior::Immediate(int frame) {
  humanA->StopHandAction();
  humanA->DetachRightHandOrnament();
  humanB->TakeInstantly();
  MountOnB();
  phase = HandActionPhase::Done;
  core::Log::warning(
      core::format("{0}-->{1} StopHand,{2} HandToPickupImmediate", frame, NameOf(humanA), NameOf(humanB)));
}

void HandOverPropBehavior::Start(int frame) {
  // The giver's hand has nothing to hold out (an earlier hand-over of the
  // prop was cut off and let it go): the receiver takes it at once.
  if (HasNothingToMove(*humanA)) {
    Immediate(frame);
    return;
  }
  phase = HandActionPhase::FirstHand;
  humanA->HandOutAndHold(handPosition);
  core::Log::warning(core::format("{0}-->{1} HandToPutdownWithPause", frame, NameOf(humanA)));
}

void HandOverPropBehavior::Advance(int frame) {
  const bool giverArrived = humanA->IsHandActionMidway();
  core::Log::warning(core::format("{0}-->{1} {2}", frame, NameOf(humanA), TrueFalse(giverArrived)));
  if (giverArrived && phase == HandActionPhase::FirstHand) {
    humanB->ReachToTake(handPosition);
    phase = HandActionPhase::SecondHand;
    core::Log::warning(core::format("{0}-->{1} HandToPickup", frame, NameOf(humanB)));
  } else if (humanB->IsHandActionMidway() && phase == HandActionPhase::SecondHand) {
    phase = HandActionPhase::Done;
    humanA->DetachRightHandOrnament();
    humanA->ResumeHandActions();
    MountOnB();
    core::Log::warning(
        core::format("{0}-->{1} Handover To {2} , Start ShrinkHands Hand", frame, NameOf(humanA), NameOf(humanB)));
  }
}

void HandOverPropBehavior::Undo(int frame) {
  if (phase == HandActionPhase::FirstHand || phase == HandActionPhase::SecondHand) {
    CutOff();
    phase = HandActionPhase::Idle;
    core::Log::warning(core::format("{0}-->{1} And {2} Stop During HandOver", frame, NameOf(humanA), NameOf(humanB)));
    return;
  }
  if (phase != HandActionPhase::Done) return;
  if (frame < startFrame) {
    // Back before the hand-over: the receiver lets the prop go where it is.
    if (humanB) {
      humanB->StopHandAction();
      humanB->DetachRightHandOrnament();
    }
    core::Log::warning(
        core::format("{0}-->{1} And {2} Stop Before HandOver", frame, NameOf(humanA), NameOf(humanB)));
  } else if (frame > endFrame) {
    // A later prop-hand action of the prop took over.
    if (humanA) {
      humanA->StopHandAction();
      humanA->DetachRightHandOrnament();
    }
    core::Log::warning(
        core::format("{0}-->{1} And {2} Stop Behind HandOver", frame, NameOf(humanA), NameOf(humanB)));
  }
  phase = HandActionPhase::Idle;
}

void HandOverPropBehavior::CutOff() {
  // Left as they are, the giver would hold the prop out for good and the
  // receiver wait at the meeting point, and whatever the prop does next
  // would find it still on the giver's hand. The giver holds it out in
  // both phases; the receiver's hand moves only in the second and is left
  // alone before it (it may be busy with something of its own).
  EndHandOf(humanA);
  if (phase == HandActionPhase::SecondHand) EndHandOf(humanB);
}

// ---- StopHandActionBehavior ----

StopHandActionBehavior::StopHandActionBehavior(const nlohmann::json& item) : CoursewareBehavior(item) {
  ParseJson(item);
}
StopHandActionBehavior::StopHandActionBehavior(int startFrame, int endFrame, HumanoidElement* human)
    : CoursewareBehavior(startFrame, endFrame, human) {}
StopHandActionBehavior::StopHandActionBehavior(int startFrame, int endFrame, std::string humanId)
    : CoursewareBehavior(startFrame, endFrame, std::move(humanId)) {}

void StopHandActionBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame)) list.push_back(this);
}

void StopHandActionBehavior::Refresh(RefreshState refresh, int frame) {
  auto* human = dynamic_cast<HumanoidElement*>(element);
  if (!human && state == BehaviorState::NotLoaded)
    core::Log::warning(core::format("{0}-->stop-hand behaviour {1} has no humanoid; it is skipped", frame, id));
  if (human && human->HasRightHandTarget()) {
    human->StopHandAction();
    human->DetachRightHandOrnament();   // the held object stays where it is in the world
  }
  state = refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
}

void StopHandActionBehavior::Stop(int) { state = BehaviorState::Sleep; }
