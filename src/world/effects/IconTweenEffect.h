#pragma once
// A loader's picture flying to a point, as a step of the main task queue.
// Constructing it makes the flying copy at once: a MyGLoader on the top
// layer with the target loader's picture, size, alignments, fill mode and
// pivot, standing where the target's top-left corner is (in root
// coordinates), so the picture seems to lift off its place. When its turn
// comes the copy flies in a straight line to the end at 1000 pixels a
// second (linear, game time); at arrival the given transition (of another
// component, e.g. the counter the icon lands on) plays once, the copy
// leaves the top layer and is disposed, and the task exits.
//
// The caller keeps no reference: the queue holds the task until its run,
// and the run holds it (core::KeepAlive) until its exit. A task dropped
// from the queue before its turn takes its copy with it.
//
//   std::make_shared<IconTweenEffect>(cardIcon, bagPos, bag->t0)->start();

#include <glm/vec2.hpp>
#include <string>

#include "content/icons/MyGLoader.h"
#include "framework/tasks/TaskBase.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UILoader.h"

class IconTweenEffect : public TaskBase {
 public:
  /// `end` in UI root coordinates; `transition` may be null. Without a target there is no copy, and the run
  /// only logs and exits.
  IconTweenEffect(const gui::UILoader* target, glm::vec2 end, gui::Transition* transition);
  ~IconTweenEffect() override;                    // disposes a copy that never flew
  /// Logs the flight, flies the copy and exits at arrival.
  void run() override;

  core::WeakRef<MyGLoader> m_target;              // the flying copy, until the task disposes it
  glm::vec2 m_end;
  gui::Transition* m_transition = nullptr;        // played while its component lives

 private:
  void End();
  void disposeCopy();

  core::WeakRef<gui::UIComponent> m_transitionOwner;
  core::KeepAlive::Id m_held = 0;
};
