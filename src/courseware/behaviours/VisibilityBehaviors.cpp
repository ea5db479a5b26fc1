/*
 * Switches elements on and off through SetActive as behaviours enter and leave their frame range.
 * Collect only reads and appends to the list it is given, so the order in which behaviours are
 * asked decides which of them join. Refresh applies the switch and records Play or Drag; Stop puts
 * the state back to Sleep. The shows switch their element on again at every refresh, while the
 * hide acts only on the step out of Sleep.
 */
#include "courseware/behaviours/VisibilityBehaviors.h"

#include <algorithm>

#include "courseware/CoursewareElement.h"

namespace {

// Every refresh other than Play counts as Drag, so a refreshed behaviour is never left in Sleep.
// HideElementBehavior::Refresh relies on that to know it has already acted.
BehaviorState StateAfter(RefreshState refresh) {
  return refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
}

// A behaviour without a bound element still moves through its states.
void SetElementActive(CoursewareElement* element, bool active) {
  if (element) element->SetActive(active);
}

// Matches by dynamic type alone: the element and the frame range of the behaviour found play no
// part.
template <class T>
bool HoldsKind(const CoursewareBehavior::List& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const CoursewareBehavior* b) { return dynamic_cast<const T*>(b) != nullptr; });
}

}  // namespace

// ---- HideElementBehavior ----

HideElementBehavior::HideElementBehavior(const nlohmann::json& item) : CoursewareBehavior(item) { ParseJson(item); }
HideElementBehavior::HideElementBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : CoursewareBehavior(startFrame, endFrame, element) {}
HideElementBehavior::HideElementBehavior(int startFrame, int endFrame, std::string elementId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)) {}

void HideElementBehavior::Collect(RefreshState, int frame, List& list) {
  if (!IsInRange(frame)) return;
  // Anything later in the document that already claimed this element at
  // this frame (a show, a move, another hide) wins over the hide.
  const std::string& ownId = GetElementId();
  // With a hide over frames 0 to 20 and a show over 5 to 10 on the same id, the show collected
  // first keeps the hide out at frame 7; at frame 12 the hide joins.
  const bool claimed = std::any_of(list.begin(), list.end(), [&](const CoursewareBehavior* b) {
    return b->IsInRange(frame) && b->GetElementId() == ownId;
  });
  if (!claimed) list.push_back(this);
}

void HideElementBehavior::Refresh(RefreshState refresh, int) {
  // Hides once, when it becomes active, so the element may be shown by
  // other means while the hide stays active.
  if (state == BehaviorState::Play || state == BehaviorState::Drag) return;
  SetElementActive(element, false);
  // The state keeps this first value until Stop: a Drag refresh that follows a Play refresh
  // returns early above and leaves it at Play.
  state = StateAfter(refresh);
}

// Shows the element whatever its visibility was before the hide. Sleep lets the next Refresh hide
// again.
void HideElementBehavior::Stop(int) {
  SetElementActive(element, true);
  state = BehaviorState::Sleep;
}

// ---- ShowElementStickyBehavior ----

ShowElementStickyBehavior::ShowElementStickyBehavior(const nlohmann::json& item) : CoursewareBehavior(item) {
  ParseJson(item);
}
ShowElementStickyBehavior::ShowElementStickyBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : CoursewareBehavior(startFrame, endFrame, element) {}
ShowElementStickyBehavior::ShowElementStickyBehavior(int startFrame, int endFrame, std::string elementId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)) {}

// The first sticky show asked at a frame wins, even over one for a different element. Other kinds
// of show do not block it.
void ShowElementStickyBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame) && !HoldsKind<ShowElementStickyBehavior>(list)) list.push_back(this);
}

void ShowElementStickyBehavior::Refresh(RefreshState refresh, int) {
  SetElementActive(element, true);
  state = StateAfter(refresh);
}

void ShowElementStickyBehavior::Stop(int) { state = BehaviorState::Sleep; }

// ---- ShowElementExclusiveBehavior ----

ShowElementExclusiveBehavior::ShowElementExclusiveBehavior(const nlohmann::json& item) : CoursewareBehavior(item) {
  ParseJson(item);
}
ShowElementExclusiveBehavior::ShowElementExclusiveBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : CoursewareBehavior(startFrame, endFrame, element) {}
ShowElementExclusiveBehavior::ShowElementExclusiveBehavior(int startFrame, int endFrame, std::string elementId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)) {}

// Counts only its own kind, so a sticky and an exclusive show can be active at the same frame.
void ShowElementExclusiveBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame) && !HoldsKind<ShowElementExclusiveBehavior>(list)) list.push_back(this);
}

void ShowElementExclusiveBehavior::Refresh(RefreshState refresh, int) {
  SetElementActive(element, true);
  state = StateAfter(refresh);
}

void ShowElementExclusiveBehavior::Stop(int) {
  SetElementActive(element, false);
  state = BehaviorState::Sleep;
}

// ---- ShowElementBehavior ----

ShowElementBehavior::ShowElementBehavior(const nlohmann::json& item) : CoursewareBehavior(item) { ParseJson(item); }
ShowElementBehavior::ShowElementBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : CoursewareBehavior(startFrame, endFrame, element) {}
ShowElementBehavior::ShowElementBehavior(int startFrame, int endFrame, std::string elementId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)) {}

// Does not look at the list, so several of these can join at one frame, each with its own element.
void ShowElementBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame)) list.push_back(this);
}

void ShowElementBehavior::Refresh(RefreshState refresh, int) {
  SetElementActive(element, true);
  state = StateAfter(refresh);
}

void ShowElementBehavior::Stop(int) {
  SetElementActive(element, false);
  state = BehaviorState::Sleep;
}
