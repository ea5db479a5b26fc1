#pragma once
// A card's flight across the question-and-answer screen, as a task: the
// target goes in a straight line from start to end at 700 units a second,
// its walk transition looping and its figure walking on the way, at rest
// when it lands. Without a delay the task ends when the card lands; with
// one it ends when the delay is up, landed or not, so that cards leaving
// one after another can be queued by their stagger rather than their
// flights. A target, figure or transition that is gone meanwhile is passed
// by.

#include <glm/vec2.hpp>

#include "framework/tasks/TaskBase.h"
#include "platform/core/Object.h"

namespace gui {
class Transition;
class UIComponent;
class UIObject;
}  // namespace gui
class DragonBoneAniBase;

class CardEffect : public TaskBase {
 public:
  static constexpr float Speed = 700;                  // units a second

  CardEffect(gui::UIObject* target, float startX, float startY, float endX, float endY, DragonBoneAniBase* skeleton,
             gui::Transition* transition, float delay);

  void run() override;                                 // see the header comment
  float Duration() const;                              // the flight's seconds: distance / Speed

 private:
  gui::Transition* liveTransition() const;             // null once its component is gone

  core::WeakRef<gui::UIObject> m_target;
  glm::vec2 m_start;
  glm::vec2 m_end;
  core::WeakRef<DragonBoneAniBase> m_skeleton;
  gui::Transition* m_transition;
  core::WeakRef<gui::UIComponent> m_transitionOwner;   // the component that owns m_transition
  float m_delay;                                       // seconds; 0 ends with the flight
};
