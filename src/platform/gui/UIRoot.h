#pragma once
// The root of the UI tree: the stage. Its size is the design size (1080 x
// 1920 unless set otherwise), turned with the screen: 1920 x 1080 while the
// device screen is wider than tall. Everything connected to it is on stage.
// Its own touchable switch, off, makes every touch hit nothing (code can
// still raise events: dispatchClick works).
//
// Touches: a stage point hits the top-most visible, touchable object under
// it (siblings by sorting order, as they are drawn), where it is drawn
// (pivot, scale, rotation and scrolling included); a
// component's own empty area is hit only when it is opaque, so touches fall
// through plain containers (the layers) to what lies below, and nothing
// outside a clipping component (overflow Hidden or Scroll) is hit inside it.
// The touch goes to the object that takes it: the first of the hit object
// and its ancestors that is a button or listens to touches or clicks; it
// stops there. A tap is a touch begin and end at one point; the end gives
// a click when it lands on the object that took the begin. Stage-wide
// listeners hear every touch begin and click, whatever was hit.

#include <glm/vec2.hpp>

#include "platform/gui/UIComponent.h"

namespace gui {

class UITextInput;

class UIRoot : public UIComponent {
 public:
  static UIRoot& inst();                                 // the current runtime's root

  void setContentScaleFactor(int designWidth, int designHeight);   // the design size, as given
  /// Called by the UI runtime at the start of every frame: when the screen's
  /// shape (tall or wide) differs from the last one seen, a root of the other
  /// shape swaps width and height; children that stretch with it follow.
  void followScreen(int screenWidth, int screenHeight);

  UIObject* hitTest(glm::vec2 stagePoint) const;         // the top-most object hit, or nullptr
  UIObject* touchBegin(glm::vec2 stagePoint);            // returns the object that took it
  void touchMove(glm::vec2 stagePoint);
  void touchEnd(glm::vec2 stagePoint);
  UIObject* tap(glm::vec2 stagePoint);                   // begin and end; returns the taker
  UIObject* tapObject(UIObject& object);                 // a tap at the centre of the object
  bool touching() const { return m_touching; }

  // Scrolling: a touch that moves further than kDragThreshold from its
  // start scrolls the nearest scrolling component (overflow Scroll) of what
  // it began on, the content following the finger; that touch ends with a
  // touch-end but no click. The wheel scrolls the one under the point.
  static constexpr float kDragThreshold = 16;
  void scrollWheel(glm::vec2 stagePoint, float dy);      // dy > 0 scrolls the content up (shows what is below)
  /// The scrolling component a touch or the wheel at the point moves: the
  /// nearest one around what is hit, or, where nothing is hit, the top-most
  /// one whose box holds the point; nullptr for none.
  UIComponent* scrollerAt(glm::vec2 stagePoint) const;
  bool dragging() const { return m_dragging; }           // the current touch has turned into a drag

  // Dragging objects (UIObject::setDraggable): a touch taken by a draggable
  // object moves it with the finger, within its drag bounds, before its
  // touch-move listeners hear the move; no list scrolls under it. Moved past
  // kDragThreshold, the touch ends with a touch-end but no click.
  UIObject* draggedObject() const { return m_dragObject.get(); }   // what the current touch drags, or nullptr

  // Keyboard focus: one text input at a time. A touch that begins on a
  // text input focuses it, one anywhere else ends the focus; an input
  // that leaves the stage loses it.
  UITextInput* focus() const;                            // nullptr when none
  void setFocus(UITextInput* input);                     // nullptr ends it
  void typeText(const std::string& typed);               // into the focused input (its rules apply)
  void deleteLast();                                     // backspace in the focused input
  void submit();                                         // return in the focused input

  EventListener& onStageTouchBegin() { return m_stageTouchBegin; }   // data: the taker or empty
  EventListener& onStageClick() { return m_stageClick; }

 private:
  UIObject* taker(UIObject* hit) const;
  UIComponent* scrollerFor(UIObject* hit, glm::vec2 stagePoint) const;   // scrollerAt, the hit known
  void onFocusLeftStage(EventContext& context);
  void dragObject(UIObject& object, glm::vec2 stagePoint);   // follows the finger, kept in its bounds

  core::WeakRef<UIObject> m_target;
  core::WeakRef<UITextInput> m_focus;
  core::WeakRef<UIComponent> m_scroller;                 // what the current touch would drag
  glm::vec2 m_touchStart{0.0f};
  glm::vec2 m_scrollAtStart{0.0f};
  core::WeakRef<UIObject> m_dragObject;                  // the draggable object the current touch moves
  glm::vec2 m_dragFrom{0.0f};                            // its position when the touch began
  bool m_touching = false;
  bool m_dragging = false;
  int m_screenShape = 0;                                 // last screen seen: 1 tall, -1 wide, 0 none yet
  EventListener m_stageTouchBegin, m_stageClick;
};

}  // namespace gui
