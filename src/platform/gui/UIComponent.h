#pragma once
// A component: ordered children, named controllers and named transitions.
// Lookups are exact (leading blanks and traditional characters count) and
// by direct child only; controllers, children and transitions are three
// separate namespaces. ConstructFromXML is the construction hook: the
// package loader calls it once, after it has built the component's
// controllers, children and transitions from its description; binding
// classes override it to bind their members.

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Controller.h"
#include "platform/gui/Look.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIObject.h"
#include "platform/gui/UITween.h"

namespace gui {

struct ItemDescription;

class UIComponent : public UIObject {
 public:
  UIComponent() : UIObject(ObjectKind::Component) {}
  explicit UIComponent(ObjectKind kind) : UIObject(kind) {}

  /// Children with a relation follow the change (UIObject::relation).
  void setSize(float width, float height) override;

  // Children
  UIObject* addChild(UIObject& child);                 // on top; moves it from its old parent
  UIObject* addChildAt(UIObject& child, int index);
  void removeChild(UIObject& child, bool dispose = false);
  void removeChildren();                               // without disposing them
  int numChildren() const { return static_cast<int>(m_children.size()); }
  UIObject* getChildAt(int index) const;               // nullptr out of range
  UIObject* getChild(const std::string& name) const;   // first direct child of that name
  int getChildIndex(const UIObject& child) const;      // -1 when not a child
  const std::vector<UIObject*>& children() const { return m_children; }

  // Controllers and transitions
  Controller* getController(const std::string& name) const;
  Controller* getControllerAt(int index) const;
  int numControllers() const { return static_cast<int>(m_controllers.size()); }
  Controller& addController(std::string name, std::vector<Controller::Page> pages, int selected = 0);
  Transition* getTransition(const std::string& name) const;
  int numTransitions() const { return static_cast<int>(m_transitions.size()); }
  Transition& addTransition(std::string name, float duration, std::map<std::string, float> labels = {});

  /// Whether touches on the component's own empty area stop here; when
  /// not, they fall through to what lies below. Buttons are opaque.
  bool opaque() const { return m_opaque; }
  void setOpaque(bool opaque) { m_opaque = opaque; }

  /// Children outside the box: shown, clipped, or clipped and scrolled.
  /// Clipped parts are neither drawn nor hit.
  Overflow overflow() const { return m_overflow; }
  void setOverflow(Overflow overflow);                 // leaving Scroll scrolls back to 0
  /// How far the content is scrolled, in pixels (children are drawn and
  /// hit that much up and left); always 0 unless the overflow is Scroll.
  glm::vec2 scrollPosition() const { return m_scroll; }
  /// Clamped to 0..maxScroll() (a NaN coordinate keeps the current one); a
  /// virtual list re-renders its rows. Raises onScroll when it moved.
  virtual void setScrollPosition(glm::vec2 position);
  void scrollBy(glm::vec2 delta) { setScrollPosition(m_scroll + delta); }
  /// From the top-left corner to the far edges of the visible children's
  /// drawn boxes (scale, pivot and rotation included), at least the own size.
  virtual glm::vec2 contentSize() const;
  glm::vec2 maxScroll() const;                         // how far the content can scroll

  // Horizontal scrolling by fraction. A fraction is of maxScroll().x,
  // clamped to 0..1 (NaN counts as 0). Animated, the position eases there
  // over kScrollSeconds of game time, one step per tick; a new call (or a
  // drag) replaces a running animation, and disposing the component ends it.
  static constexpr float kScrollSeconds = 0.5f;
  void setScrollPercX(float fraction, bool animated);  // at once: onScroll (when it moved), then onScrollEnd
  float scrollPercX() const;                           // scrollPosition().x / maxScroll().x; 0 when it cannot scroll
  bool scrollAnimating() const;                        // a setScrollPercX animation is running
  void stopScrollAnimation();                          // where it stands, without onScrollEnd
  /// Every change of the scroll position: set, drag, wheel, animation step.
  EventListener& onScroll() { return m_onScroll; }
  /// A scroll came to rest: a drag let go, a wheel step, an animation done,
  /// a setScrollPercX without animation.
  EventListener& onScrollEnd() { return m_onScrollEnd; }

  /// The children from lowest to top-most, as they are drawn and hit: by
  /// sorting order, child order among equal orders.
  const std::vector<UIObject*>& drawingOrder() const;

  bool batching() const { return m_batching; }         // draw-call batching switch
  void setBatching(bool on) { m_batching = on; }

  void setGrayed(bool grayed) override;                // and every child
  void dispose() override;                             // children first, then itself

  virtual void ConstructFromXML(const ItemDescription& description);   // construction hook; empty here

 protected:
  void onDisposed() override;
  /// Clamps and stores the position without raising onScroll; true when it moved.
  bool clampScroll(glm::vec2 position);

 private:
  friend class UIObject;                               // a child's sorting order marks m_orderDirty

  std::vector<UIObject*> m_children;                   // owned by the runtime
  mutable std::vector<UIObject*> m_drawingOrder;       // m_children sorted; rebuilt when dirty
  mutable bool m_orderDirty = true;
  core::WeakRef<UITween> m_scrollTween;
  EventListener m_onScroll, m_onScrollEnd;
  std::vector<std::unique_ptr<Controller>> m_controllers;
  std::vector<std::unique_ptr<Transition>> m_transitions;
  bool m_batching = false;
  bool m_opaque = false;
  bool m_overflowSet = false;
  Overflow m_overflow = Overflow::Visible;

 protected:
  /// An overflow that holds until one is set (a virtual list scrolls unless told otherwise).
  void setDefaultOverflow(Overflow overflow);

  glm::vec2 m_scroll{0.0f};
};

}  // namespace gui
