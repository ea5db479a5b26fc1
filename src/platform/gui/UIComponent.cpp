#include "platform/gui/UIComponent.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/gui/ItemDescription.h"

namespace gui {

void UIComponent::setSize(float width, float height) {
  const glm::vec2 change{width - this->width(), height - this->height()};
  UIObject::setSize(width, height);
  if (change.x == 0 && change.y == 0) return;
  for (UIObject* child : m_children) {
    if (!child->stretchesWithParent() || child->isDisposed()) continue;
    // Sizes stay >= 0: a shrink past zero is owed and taken back from later growth,
    // so shrinking and growing back by the same amount restores the child.
    const glm::vec2 wanted = glm::vec2(child->width(), child->height()) + child->m_stretchOwed + change;
    const glm::vec2 given = glm::max(wanted, glm::vec2(0.0f));
    child->setSize(given.x, given.y);
    child->m_stretchOwed = wanted - given;
  }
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
    m_children.erase(it);
    index = std::clamp(index, 0, numChildren());
    m_children.insert(m_children.begin() + index, &child);
    return &child;
  }
  if (child.m_parent) child.m_parent->removeChild(child);
  index = std::clamp(index, 0, numChildren());
  m_children.insert(m_children.begin() + index, &child);
  child.m_parent = this;
  if (onStage()) child.raiseStageEvent(true);
  return &child;
}

void UIComponent::removeChild(UIObject& child, bool dispose) {
  auto it = std::find(m_children.begin(), m_children.end(), &child);
  if (it == m_children.end()) return;
  // Detach first, then tell the subtree: a listener may dispose the child
  // or move it elsewhere, and must not see it here any more.
  bool wasOnStage = onStage();
  m_children.erase(it);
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
  for (UIObject* c : m_children) c->setGrayed(grayed);
}

void UIComponent::dispose() {
  if (isDisposed()) return;
  // Out of the tree first (one removed-from-stage pass over the subtree),
  // then the children, then itself.
  removeFromParent();
  std::vector<UIObject*> children = m_children;
  for (UIObject* c : children) {
    c->m_parent = nullptr;
    c->dispose();
  }
  m_children.clear();
  UIObject::dispose();
}

void UIComponent::onDisposed() {
  for (auto& t : m_transitions) t->stop(false);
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
  setScrollPosition(m_scroll);
}

void UIComponent::setDefaultOverflow(Overflow overflow) {
  if (m_overflowSet) return;
  m_overflow = overflow;
  setScrollPosition(m_scroll);
}

glm::vec2 UIComponent::maxScroll() const {
  if (m_overflow != Overflow::Scroll) return {0, 0};
  glm::vec2 content = contentSize();
  return {std::max(0.0f, content.x - width()), std::max(0.0f, content.y - height())};
}

void UIComponent::setScrollPosition(glm::vec2 position) {
  glm::vec2 most = maxScroll();
  m_scroll = {std::clamp(position.x, 0.0f, most.x), std::clamp(position.y, 0.0f, most.y)};
}

}  // namespace gui
