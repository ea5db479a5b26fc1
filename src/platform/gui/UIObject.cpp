#include "platform/gui/UIObject.h"

#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"

namespace gui {

const char* kindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Component: return "component";
    case ObjectKind::Button: return "button";
    case ObjectKind::Text: return "text";
    case ObjectKind::RichText: return "richtext";
    case ObjectKind::TextInput: return "textinput";
    case ObjectKind::Image: return "image";
    case ObjectKind::Loader: return "loader";
    case ObjectKind::List: return "list";
    case ObjectKind::Group: return "group";
    case ObjectKind::Graph: return "graph";
    case ObjectKind::MovieClip: return "movieclip";
    case ObjectKind::ProgressBar: return "progressbar";
    case ObjectKind::ScrollBar: return "scrollbar";
  }
  return "?";
}

void UIObject::setXY(float x, float y) {
  m_x = x;
  m_y = y;
}

void UIObject::setSize(float width, float height) {
  m_width = width;
  m_height = height;
}

void UIObject::makeFullScreen() {
  if (m_disposed) return;
  UIRoot& root = UIRoot::inst();
  setSize(root.width(), root.height());
}

void UIObject::setScale(float sx, float sy) {
  m_scaleX = sx;
  m_scaleY = sy;
}

void UIObject::setRotation(float degrees) { m_rotation = degrees; }

void UIObject::setPivot(float px, float py, bool asAnchor) {
  m_pivot = {px, py};
  m_pivotAsAnchor = asAnchor;
}

void UIObject::setAlpha(float alpha) { m_alpha = alpha; }
void UIObject::setVisible(bool visible) { m_visible = visible; }
void UIObject::setTouchable(bool touchable) { m_touchable = touchable; }
void UIObject::setGrayed(bool grayed) { m_grayed = grayed; }
void UIObject::setData(std::any data) { m_data = std::move(data); }

glm::vec2 UIObject::localToGlobal(glm::vec2 local) const {
  // Position and scale; pivots and rotation are not modelled for touches.
  glm::vec2 inParent{m_x + local.x * m_scaleX, m_y + local.y * m_scaleY};
  return m_parent ? static_cast<const UIObject*>(m_parent)->localToGlobal(inParent) : inParent;
}

glm::vec2 UIObject::globalToLocal(glm::vec2 global) const {
  glm::vec2 inParent = m_parent ? static_cast<const UIObject*>(m_parent)->globalToLocal(global) : global;
  return {(inParent.x - m_x) / (m_scaleX == 0 ? 1 : m_scaleX), (inParent.y - m_y) / (m_scaleY == 0 ? 1 : m_scaleY)};
}

bool UIObject::containsLocal(glm::vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height; }

void UIObject::removeFromParent() {
  if (m_parent) m_parent->removeChild(*this);
}

bool UIObject::onStage() const {
  const UIObject* o = this;
  while (o->m_parent) o = o->m_parent;
  return !o->m_disposed && dynamic_cast<const UIRoot*>(o) != nullptr;
}

void UIObject::dispose() {
  if (m_disposed) return;
  // Out of the tree first, while listeners can still see it on stage.
  removeFromParent();
  m_disposed = true;
  onDisposed();
  UIRuntime::instance().queueFree(*this);
}

void UIObject::dispatch(EventListener& listener) {
  if (m_disposed) return;
  EventContext context;
  context.sender = this;
  listener.call(context);
}

void UIObject::dispatchClick() { dispatch(m_onClick); }

void UIObject::raiseStageEvent(bool added) {
  // Parents before children; a listener may change the tree, so walk a copy.
  dispatch(added ? m_onAddedToStage : m_onRemovedFromStage);
  if (auto* component = dynamic_cast<UIComponent*>(this)) {
    std::vector<UIObject*> children = component->children();
    for (UIObject* child : children)
      if (!child->m_disposed) child->raiseStageEvent(added);
  }
}

}  // namespace gui
