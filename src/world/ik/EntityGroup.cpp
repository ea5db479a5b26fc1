/*
 * Keeps a target's interaction object ready to report to a listener. onAwake fills an empty event
 * list, and the setters and removers then go through event(), which checks the layout on each
 * call, so a failed check changes nothing.
 */
#include "world/ik/EntityGroup.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"

void EntityGroup::onAwake() {
  if (!interactionObject) interactionObject = sceneObject().getComponent<interaction::InteractionObject>();
  interaction::InteractionObject* object = interactionObject.get();
  if (!object) {
    core::Log::error(core::format("{0} interactionObject is null", name()));
    return;
  }
  // Only an empty list is filled; authored events stay as they are, whatever their number.
  if (object->events.empty()) object->events.assign(2, interaction::InteractionEvent{0.0f, false, {interaction::InteractionMessage{}}});
}

interaction::InteractionEvent* EntityGroup::event(std::size_t index) {
  interaction::InteractionObject* object = interactionObject.get();
  if (!object) return nullptr;
  // Events authored elsewhere may break the two-event layout: refuse rather than write past it.
  if (object->events.size() <= index || object->events[index].messages.empty()) {
    core::Log::error(core::format("{0} interactionObject has no event {1} with a message", name(), index));
    return nullptr;
  }
  return &object->events[index];
}

void EntityGroup::SetActionOverListenerEvent(const std::string& func, engine::SceneObject* recipient, float time, bool pause) {
  if (auto* e = event(0)) {
    e->pause = pause;
    e->time = time;
    // Replaces the former message, so one listener at a time hears this event.
    e->messages[0] = interaction::InteractionMessage{func, recipient};
  }
}

void EntityGroup::SetActionCompleteListenerEvent(const std::string& func, engine::SceneObject* recipient, float time,
                                                 bool pause) {
  if (auto* e = event(1)) {
    e->pause = pause;
    e->time = time;
    e->messages[0] = interaction::InteractionMessage{func, recipient};
  }
}

void EntityGroup::RemoveActionOverListenerEvent() {
  // Time and pause flag stay, so a pausing event still pauses with no handler.
  if (auto* e = event(0)) e->messages[0] = interaction::InteractionMessage{};
}

void EntityGroup::RemoveActionCompleteListenerEvent() {
  if (auto* e = event(1)) e->messages[0] = interaction::InteractionMessage{};
}
