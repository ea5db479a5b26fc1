#include "platform/gui/UIRoot.h"

#include <cmath>

#include "platform/gui/GestureRecognizer.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRuntime.h"

namespace gui {
namespace {

/// `at` is in the parent's local space, so each level maps the point once.
UIObject* hitIn(UIObject& object, glm::vec2 at) {
  if (object.isDisposed() || !object.visible() || !object.touchable()) return nullptr;
  glm::vec2 local = object.parentToLocal(at);
  bool inside = object.containsLocal(local);
  if (auto* component = dynamic_cast<UIComponent*>(&object)) {
    // A clipping component hides what lies outside it from touches too.
    if (component->overflow() != Overflow::Visible && !inside) return nullptr;
    const auto& children = component->drawingOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (UIObject* hit = hitIn(**it, local)) return hit;
    return component->opaque() && inside ? &object : nullptr;
  }
  return inside ? &object : nullptr;
}

/// The top-most, deepest scrolling component whose box holds the point,
/// for points that hit nothing (a gap between a list's rows).
UIComponent* scrollerIn(UIObject& object, glm::vec2 at) {
  auto* component = dynamic_cast<UIComponent*>(&object);
  if (!component || object.isDisposed() || !object.visible() || !object.touchable()) return nullptr;
  glm::vec2 local = object.parentToLocal(at);
  bool inside = object.containsLocal(local);
  if (component->overflow() != Overflow::Visible && !inside) return nullptr;
  const auto& children = component->drawingOrder();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (UIComponent* found = scrollerIn(**it, local)) return found;
  return component->overflow() == Overflow::Scroll && inside ? component : nullptr;
}

bool listens(UIObject& o) {
  return o.kind() == ObjectKind::Button || o.draggable() || !o.onClick().isEmpty() || !o.onTouchBegin().isEmpty() ||
         !o.onTouchEnd().isEmpty() || !o.onTouchMove().isEmpty();
}

void raise(UIObject& target, EventListener& listener, glm::vec2 at) {
  if (target.isDisposed()) return;
  EventContext context;
  context.sender = &target;
  context.position = at;
  listener.call(context);
}

}  // namespace

UIRoot& UIRoot::inst() { return UIRuntime::instance().root(); }

void UIRoot::setContentScaleFactor(int designWidth, int designHeight) {
  setSize(static_cast<float>(designWidth), static_cast<float>(designHeight));
}

void UIRoot::followScreen(int screenWidth, int screenHeight) {
  const int shape = screenHeight >= screenWidth ? 1 : -1;
  if (shape == m_screenShape) return;
  m_screenShape = shape;
  // Only a turn of the screen turns the root: a size code set since stays.
  const bool rootTall = height() >= width();
  if (rootTall != (shape == 1)) setSize(height(), width());
}

UIObject* UIRoot::hitTest(glm::vec2 stagePoint) const {
  // The root's own switch: while it is off every touch hits nothing, and
  // so scrolls nothing either; code can still raise events directly.
  if (!touchable()) return nullptr;
  glm::vec2 local = globalToLocal(stagePoint);
  const auto& all = drawingOrder();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (UIObject* hit = hitIn(**it, local)) return hit;
  return nullptr;
}

UIComponent* UIRoot::scrollerAt(glm::vec2 stagePoint) const { return scrollerFor(hitTest(stagePoint), stagePoint); }

UIComponent* UIRoot::scrollerFor(UIObject* hit, glm::vec2 stagePoint) const {
  if (hit) {
    // What was hit decides: a panel over a list keeps the list still.
    for (UIObject* o = hit; o && o != this; o = o->parent())
      if (auto* c = dynamic_cast<UIComponent*>(o); c && c->overflow() == Overflow::Scroll) return c;
    return nullptr;
  }
  if (!touchable()) return nullptr;
  glm::vec2 local = globalToLocal(stagePoint);
  const auto& all = drawingOrder();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (UIComponent* found = scrollerIn(**it, local)) return found;
  return nullptr;
}

UIObject* UIRoot::taker(UIObject* hit) const {
  for (UIObject* o = hit; o && o != this; o = o->parent())
    if (listens(*o)) return o;
  return hit;
}

UIObject* UIRoot::touchBegin(glm::vec2 stagePoint) {
  UIObject* hit = hitTest(stagePoint);
  setFocus(dynamic_cast<UITextInput*>(hit));
  UIObject* target = taker(hit);
  m_target = target;
  m_touching = true;
  m_dragging = false;
  m_touchStart = stagePoint;
  // A draggable object keeps its touch to itself: its list stays still.
  const bool drags = target && target->draggable();
  m_dragObject = core::WeakRef<UIObject>(drags ? target : nullptr);
  if (drags) m_dragFrom = {target->x(), target->y()};
  UIComponent* scroller = drags ? nullptr : scrollerFor(hit, stagePoint);
  m_scroller = scroller;
  if (scroller) m_scrollAtStart = scroller->scrollPosition();
  EventContext stage;
  stage.sender = this;
  stage.position = stagePoint;
  if (target) stage.data = target;
  m_stageTouchBegin.call(stage);
  if (UIObject* t = m_target.get()) raise(*t, t->onTouchBegin(), stagePoint);
  // What no UI object takes goes on to the scene below the UI.
  GestureRecognizer::instance().touchBegan(stagePoint, target != nullptr);
  return m_target.get();
}

void UIRoot::touchMove(glm::vec2 stagePoint) {
  if (!m_touching) return;
  if (UIObject* dragged = m_dragObject.get(); dragged && !dragged->isDisposed() && touchable())
    dragObject(*dragged, stagePoint);
  if (UIComponent* scroller = m_scroller.get(); scroller && !scroller->isDisposed()) {
    glm::vec2 moved = stagePoint - m_touchStart;
    if (!m_dragging && moved.x * moved.x + moved.y * moved.y > kDragThreshold * kDragThreshold && touchable()) {
      m_dragging = true;
      if (scroller->scrollAnimating()) {
        // The finger takes over from an animation where it stands now.
        scroller->stopScrollAnimation();
        m_scrollAtStart = scroller->scrollPosition() +
                          (scroller->globalToLocal(stagePoint) - scroller->globalToLocal(m_touchStart));
      }
    }
    if (m_dragging && touchable()) {
      // The content follows the finger from where the touch began, measured
      // in the scroller's own space (it may be scaled or turned).
      glm::vec2 delta = scroller->globalToLocal(stagePoint) - scroller->globalToLocal(m_touchStart);
      scroller->setScrollPosition(m_scrollAtStart - delta);
    }
  }
  if (UIObject* t = m_target.get()) raise(*t, t->onTouchMove(), stagePoint);
}

void UIRoot::touchEnd(glm::vec2 stagePoint) {
  if (!m_touching) return;
  m_touching = false;
  GestureRecognizer::instance().touchEnded();
  UIObject* target = m_target.get();
  m_target.reset();
  const bool dragged = m_dragging;
  m_dragging = false;
  core::WeakRef<UIComponent> scroller = m_scroller;
  m_scroller.reset();
  m_dragObject.reset();
  if (target && !target->isDisposed()) raise(*target, target->onTouchEnd(), stagePoint);
  // A drag ends its scroll whatever became of what it began on (a map
  // recycles the buttons it scrolls past).
  if (dragged) {
    if (UIComponent* s = scroller.get(); s && !s->isDisposed()) s->dispatch(s->onScrollEnd());
    return;
  }
  if (!target || target->isDisposed() || taker(hitTest(stagePoint)) != target) return;
  EventContext stage;
  stage.sender = this;
  stage.position = stagePoint;
  stage.data = target;
  m_stageClick.call(stage);
  if (!target->isDisposed()) target->dispatchClick();
}

void UIRoot::dragObject(UIObject& object, glm::vec2 stagePoint) {
  glm::vec2 moved = stagePoint - m_touchStart;
  // Past the threshold it is a drag: it ends without a click, like a scroll.
  if (moved.x * moved.x + moved.y * moved.y > kDragThreshold * kDragThreshold) m_dragging = true;
  // Measured in the parent's space, where the position and the bounds are
  // (the parent may be scaled or turned), and from where the touch began:
  // held at an edge, the object moves again only once the finger is back
  // at the point of it that it first touched.
  const UIObject* space = object.parent();
  glm::vec2 delta = space ? space->globalToLocal(stagePoint) - space->globalToLocal(m_touchStart) : moved;
  glm::vec2 to = object.keptInDragBounds(m_dragFrom + delta);
  // A parent scaled to zero maps to NaN: the object stays where it is.
  if (std::isfinite(to.x) && std::isfinite(to.y)) object.setXY(to.x, to.y);
}

UIObject* UIRoot::tap(glm::vec2 stagePoint) {
  UIObject* target = touchBegin(stagePoint);
  core::WeakRef<UIObject> ref(target);
  touchEnd(stagePoint);
  return ref.get();
}

UIObject* UIRoot::tapObject(UIObject& object) {
  return tap(object.localToGlobal({object.width() / 2, object.height() / 2}));
}

}  // namespace gui

namespace gui {

UITextInput* UIRoot::focus() const {
  UITextInput* input = m_focus.get();
  return input && !input->isDisposed() && input->onStage() ? input : nullptr;
}

void UIRoot::setFocus(UITextInput* input) {
  if (input && (input->isDisposed() || !input->onStage())) input = nullptr;
  UITextInput* old = m_focus.get();
  if (old == input) return;
  auto leaves = EventHandler::bind(this, &UIRoot::onFocusLeftStage);
  if (old) old->onRemovedFromStage().remove(leaves);
  m_focus = core::WeakRef<UITextInput>(input);
  // Leaving the stage ends the focus for good: put back, the input waits for a touch.
  if (input) input->onRemovedFromStage().add(leaves);
}

void UIRoot::onFocusLeftStage(EventContext& context) {
  if (context.sender == m_focus.get()) setFocus(nullptr);
}

void UIRoot::typeText(const std::string& typed) {
  if (UITextInput* input = focus()) input->typeText(typed);
}

void UIRoot::deleteLast() {
  if (UITextInput* input = focus()) input->deleteLast();
}

void UIRoot::submit() {
  if (UITextInput* input = focus()) input->submit();
}

void UIRoot::scrollWheel(glm::vec2 stagePoint, float dy) {
  UIComponent* scroller = scrollerAt(stagePoint);
  if (!scroller) return;
  const glm::vec2 before = scroller->scrollPosition();
  scroller->stopScrollAnimation();
  scroller->scrollBy({0, dy});
  if (!scroller->isDisposed() && scroller->scrollPosition() != before) scroller->dispatch(scroller->onScrollEnd());
}

}  // namespace gui
