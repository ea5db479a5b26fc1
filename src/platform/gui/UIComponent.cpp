/*
 * Keeps a tree node's child list, its controllers and transitions, and its scroll position.
 * Structural changes update the list and the child's parent pointer together and mark the cached
 * drawing order dirty; stage events follow once both agree, because listeners may change the tree
 * again. Scroll changes, whether set directly or by the tween, end in one clamp against the
 * content's current extent, and onScroll is raised only if the position moved. Disposal detaches
 * the node, disposes its children and then itself.
 */
#include "platform/gui/UIComponent.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/gui/ItemDescription.h"

namespace gui {

void UIComponent::setSize(float width, float height) {
  // Measured before the base class stores the new size; afterwards the difference would be lost.
  const glm::vec2 change{width - this->width(), height - this->height()};
  UIObject::setSize(width, height);
  if (change.x == 0 && change.y == 0) return;
  for (UIObject* child : m_children)
    if (!child->isDisposed() && child->relation() != Relation{}) child->followParent(change);
}

UIObject* UIComponent::addChild(UIObject& child) { return addChildAt(child, numChildren()); }

UIObject* UIComponent::addChildAt(UIObject& child, int index) {
  if (isDisposed() || child.isDisposed() || &child == this) return nullptr;
  if (auto* asComponent = dynamic_cast<UIComponent*>(&child)) {
    // Refuse cycles: the new child must not be an ancestor.
    for (UIComponent* p = this; p; p = p->parent())
      if (p == asComponent) return nullptr;
  }
  if (child.m_parent == this) {
    // Moving within the same parent keeps it on stage: no stage events.
    auto it = std::find(m_children.begin(), m_children.end(), &child);
    // The index counts positions after this removal: moving A to 2 in A, B, C gives B, C, A. An
    // index equal to the old child count is clamped to the new end.
    m_children.erase(it);
    index = std::clamp(index, 0, numChildren());
    m_children.insert(m_children.begin() + index, &child);
    m_orderDirty = true;
    return &child;
  }
  if (child.m_parent) child.m_parent->removeChild(child);
  // Clamped only now, since leaving the old parent can run listeners that change this list too.
  index = std::clamp(index, 0, numChildren());
  m_children.insert(m_children.begin() + index, &child);
  m_orderDirty = true;
  child.m_parent = this;
  if (onStage()) child.raiseStageEvent(true);
  return &child;
}

// An object that is not a direct child is left alone, even when dispose is set.
void UIComponent::removeChild(UIObject& child, bool dispose) {
  auto it = std::find(m_children.begin(), m_children.end(), &child);
  if (it == m_children.end()) return;
  // Detach first, then tell the subtree: a listener may dispose the child
  // or move it elsewhere, and must not see it here any more.
  bool wasOnStage = onStage();
  m_children.erase(it);
  m_orderDirty = true;
  child.m_parent = nullptr;
  if (wasOnStage) child.raiseStageEvent(false);
  if (dispose) child.dispose();
}

void UIComponent::removeChildren() {
  while (!m_children.empty()) removeChild(*m_children.back());
}

UIObject* UIComponent::getChildAt(int index) const {
  return index >= 0 && index < numChildren() ? m_children[static_cast<std::size_t>(index)] : nullptr;
}

UIObject* UIComponent::getChild(const std::string& name) const {
  for (UIObject* c : m_children)
    if (c->name() == name) return c;
  return nullptr;
}

int UIComponent::getChildIndex(const UIObject& child) const {
  auto it = std::find(m_children.begin(), m_children.end(), &child);
  return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

Controller* UIComponent::getController(const std::string& name) const {
  for (const auto& c : m_controllers)
    if (c->name() == name) return c.get();
  return nullptr;
}

Controller* UIComponent::getControllerAt(int index) const {
  return index >= 0 && index < numControllers() ? m_controllers[static_cast<std::size_t>(index)].get() : nullptr;
}

Controller& UIComponent::addController(std::string name, std::vector<Controller::Page> pages, int selected) {
  // Each controller has its own allocation, so references handed out stay valid as the vector
  // grows. Names are not checked for duplicates; lookup returns the first one added.
  m_controllers.push_back(std::make_unique<Controller>(*this, std::move(name), std::move(pages), selected));
  return *m_controllers.back();
}

Transition* UIComponent::getTransition(const std::string& name) const {
  for (const auto& t : m_transitions)
    if (t->name() == name) return t.get();
  return nullptr;
}

Transition& UIComponent::addTransition(std::string name, float duration, std::map<std::string, float> labels) {
  m_transitions.push_back(std::make_unique<Transition>(*this, std::move(name), duration, std::move(labels)));
  return *m_transitions.back();
}

void UIComponent::setGrayed(bool grayed) {
  UIObject::setGrayed(grayed);
  // Overwrites each child's own state: ungraying the parent also ungrays a child that was grayed
  // separately.
  for (UIObject* c : m_children) c->setGrayed(grayed);
}

void UIComponent::dispose() {
  if (isDisposed()) return;
  // Out of the tree first (one removed-from-stage pass over the subtree),
  // then the children, then itself.
  removeFromParent();
  // A copy, so that code run by a child's disposal cannot invalidate this loop by changing the
  // list.
  std::vector<UIObject*> children = m_children;
  for (UIObject* c : children) {
    c->m_parent = nullptr;
    c->dispose();
  }
  m_children.clear();
  m_orderDirty = true;
  UIObject::dispose();
}

void UIComponent::onDisposed() {
  // Completion callbacks are dropped here, not called.
  for (auto& t : m_transitions) t->stop(false);
  stopScrollAnimation();
}

// The returned reference is to a cached list that the next call after a change rewrites, so don't
// hold it across changes to the children. Orders 1, 0, 0 for A, B, C give B, C, A: the stable sort
// keeps B before C.
const std::vector<UIObject*>& UIComponent::drawingOrder() const {
  if (!m_orderDirty) return m_drawingOrder;
  m_orderDirty = false;
  m_drawingOrder = m_children;
  // Most components never set an order: skip the sort for them.
  bool ordered = std::all_of(m_children.begin(), m_children.end(),
                             [](const UIObject* c) { return c->sortingOrder() == 0; });
  if (!ordered)
    std::stable_sort(m_drawingOrder.begin(), m_drawingOrder.end(),
                     [](const UIObject* a, const UIObject* b) { return a->sortingOrder() < b->sortingOrder(); });
  return m_drawingOrder;
}

void UIComponent::ConstructFromXML(const ItemDescription&) {}

}  // namespace gui

namespace gui {

glm::vec2 UIComponent::contentSize() const {
  glm::vec2 extent{width(), height()};
  for (const UIObject* child : m_children) {
    if (!child->visible()) continue;
    // The child's corners in content space: where they are drawn, plus the scroll.
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(child->width(), 0), glm::vec2(0, child->height()),
                             glm::vec2(child->width(), child->height())}) {
      // All four corners count because rotation or scaling can make any of them the farthest.
      // Parts left of or above the origin do not enlarge the extent, so scrolling cannot reach
      // them.
      glm::vec2 at = child->localToParent(corner) + m_scroll;
      if (!std::isnan(at.x)) extent.x = std::max(extent.x, at.x);
      if (!std::isnan(at.y)) extent.y = std::max(extent.y, at.y);
    }
  }
  return extent;
}

void UIComponent::setOverflow(Overflow overflow) {
  m_overflowSet = true;
  m_overflow = overflow;
  // Setting the same position again clamps it to the new mode's range, and raises onScroll if that
  // moves it.
  setScrollPosition(m_scroll);
}

void UIComponent::setDefaultOverflow(Overflow overflow) {
  // An explicit choice wins, even when the default arrives later.
  if (m_overflowSet) return;
  m_overflow = overflow;
  setScrollPosition(m_scroll);
}

glm::vec2 UIComponent::maxScroll() const {
  if (m_overflow != Overflow::Scroll) return {0, 0};
  glm::vec2 content = contentSize();
  return {std::max(0.0f, content.x - width()), std::max(0.0f, content.y - height())};
}

bool UIComponent::clampScroll(glm::vec2 position) {
  // NaN would pass std::clamp and then move every child to NaN: keep the axis.
  if (std::isnan(position.x)) position.x = m_scroll.x;
  if (std::isnan(position.y)) position.y = m_scroll.y;
  const glm::vec2 most = maxScroll();
  const glm::vec2 was = m_scroll;
  // Content 500 wide in a box of 300 leaves 200 to scroll, so a request for 250 stores 200. The
  // upper bounds are never negative, which std::clamp needs.
  m_scroll = {std::clamp(position.x, 0.0f, most.x), std::clamp(position.y, 0.0f, most.y)};
  return m_scroll != was;
}

void UIComponent::setScrollPosition(glm::vec2 position) {
  if (clampScroll(position)) dispatch(m_onScroll);
}

void UIComponent::setScrollPercX(float fraction, bool animated) {
  // Ends the earlier animation first, or its next step would pull the position away from the new
  // target.
  stopScrollAnimation();
  if (isDisposed()) return;
  const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
  const float target = f * maxScroll().x;
  if (!animated) {
    setScrollPosition({target, m_scroll.y});
    dispatch(m_onScrollEnd);
    return;
  }
  // The target is fixed now: content that changes while it runs (a map
  // building its buttons on every step) must not move the goal.
  core::WeakRef<UIComponent> self(this);
  // The tween's callbacks hold only a weak reference, because they run on later ticks when the
  // component may be gone.
  UITween& tween = UITween::to(m_scroll.x, target, kScrollSeconds)
                       .setEase(Ease::OutQuad)
                       .setTarget(this)
                       .onUpdate([self](float x) {
                         // Reads y at each step, so vertical scrolling during the animation is
                         // kept.
                         if (UIComponent* c = self.get()) c->setScrollPosition({x, c->m_scroll.y});
                       })
                       .onComplete([self] {
                         UIComponent* c = self.get();
                         if (!c) return;
                         // Cleared before the event, so a listener that starts another animation
                         // does not have its new tween reference wiped.
                         c->m_scrollTween.reset();
                         c->dispatch(c->m_onScrollEnd);
                       });
  m_scrollTween = core::WeakRef<UITween>(&tween);
}

float UIComponent::scrollPercX() const {
  // Uses the current range, so the fraction changes when the content grows: position 100 is 0.5 of
  // 200 but 0.25 of 400.
  const float most = maxScroll().x;
  return most > 0 ? std::clamp(m_scroll.x / most, 0.0f, 1.0f) : 0.0f;
}

bool UIComponent::scrollAnimating() const {
  const UITween* tween = m_scrollTween.get();
  return tween && !tween->isDone();
}

void UIComponent::stopScrollAnimation() {
  if (UITween* tween = m_scrollTween.get()) tween->kill(false);
  m_scrollTween.reset();
}

}  // namespace gui
