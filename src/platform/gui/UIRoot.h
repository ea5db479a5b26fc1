#pragma once
// The root of the UI tree: the stage. Its size is the design size (1080 x
// 1920 unless set otherwise); everything connected to it is on stage.
//
// Touches: a stage point hits the top-most visible, touchable object under
// it; a component's own empty area is hit only when it is opaque, so
// touches fall through plain containers (the layers) to what lies below.
// The touch goes to the object that takes it: the first of the hit object
// and its ancestors that is a button or listens to touches or clicks; it
// stops there. A tap is a touch begin and end at one point; the end gives
// a click when it lands on the object that took the begin. Stage-wide
// listeners hear every touch begin and click, whatever was hit.

#include <glm/vec2.hpp>

#include "platform/gui/UIComponent.h"

namespace gui {

class UIRoot : public UIComponent {
 public:
  static UIRoot& inst();                                 // the current runtime's root

  void setContentScaleFactor(int designWidth, int designHeight);   // the design size

  UIObject* hitTest(glm::vec2 stagePoint) const;         // the top-most object hit, or nullptr
  UIObject* touchBegin(glm::vec2 stagePoint);            // returns the object that took it
  void touchMove(glm::vec2 stagePoint);
  void touchEnd(glm::vec2 stagePoint);
  UIObject* tap(glm::vec2 stagePoint);                   // begin and end; returns the taker
  UIObject* tapObject(UIObject& object);                 // a tap at the centre of the object
  bool touching() const { return m_touching; }

  EventListener& onStageTouchBegin() { return m_stageTouchBegin; }   // data: the taker or empty
  EventListener& onStageClick() { return m_stageClick; }

 private:
  UIObject* taker(UIObject* hit) const;

  core::WeakRef<UIObject> m_target;
  bool m_touching = false;
  EventListener m_stageTouchBegin, m_stageClick;
};

}  // namespace gui
