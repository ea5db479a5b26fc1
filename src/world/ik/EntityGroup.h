#pragma once
// EntityGroup: the companion of a small target object that a hand reaches
// for. It keeps the target's interaction object in a fixed layout of two
// events with one message each: event 0 "action over" (the hand arrives;
// it may pause there) and event 1 "action complete" (the end).

#include <string>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/interaction/InteractionObject.h"

class EntityGroup : public engine::Component {
 public:
  /// The interaction object; when none is assigned at creation, the one on the same object.
  core::WeakRef<interaction::InteractionObject> interactionObject;

  /// Event 0: pause flag and time; its message calls `func` on `recipient`.
  void SetActionOverListenerEvent(const std::string& func, engine::SceneObject* recipient, float time, bool pause);
  /// Event 1: the same.
  void SetActionCompleteListenerEvent(const std::string& func, engine::SceneObject* recipient, float time, bool pause);
  /// Event 0's message: no handler, no recipient.
  void RemoveActionOverListenerEvent();
  /// Event 1's message: no handler, no recipient.
  void RemoveActionCompleteListenerEvent();

 protected:
  void onAwake() override;

 private:
  /// The event's message; null (logged) when the interaction object is gone or breaks the layout.
  interaction::InteractionEvent* event(std::size_t index);
};
