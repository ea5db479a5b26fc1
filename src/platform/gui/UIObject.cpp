#include "platform/gui/UIObject.h"

#include <cmath>
#include <glm/common.hpp>
#include <limits>
#include <optional>
#include <sstream>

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

glm::vec2 UIObject::keptInDragBounds(glm::vec2 at) const {
  if (!m_dragBounds) return at;
  const Rect& b = *m_dragBounds;
  // Not std::clamp: a box smaller than the object would make its range
  // empty, which clamp leaves undefined; the near edge wins then.
  auto keep = [](float v, float low, float high) { return v > high ? (high < low ? low : high) : (v < low ? low : v); };
  return {keep(at.x, b.x, b.x + b.width - m_width), keep(at.y, b.y, b.y + b.height - m_height)};
}

void UIObject::setSize(float width, float height) {
  m_width = width;
  m_height = height;
  m_stretchOwed = {0.0f, 0.0f};   // a size set outright starts the relation afresh
}

bool parseRelation(const std::string& text, Relation& relation) {
  std::istringstream words(text);
  std::string word;
  std::optional<Follow> x, y;
  int count = 0;
  // Each word settles one axis ("size" both); an axis named twice is a contradiction.
  const auto settle = [](std::optional<Follow>& axis, Follow follow) {
    if (axis) return false;
    axis = follow;
    return true;
  };
  while (words >> word) {
    if (++count > 2) return false;
    bool ok = false;
    if (word == "left") ok = settle(x, Follow::Start);
    else if (word == "center") ok = settle(x, Follow::Center);
    else if (word == "right") ok = settle(x, Follow::End);
    else if (word == "width") ok = settle(x, Follow::Size);
    else if (word == "top") ok = settle(y, Follow::Start);
    else if (word == "middle") ok = settle(y, Follow::Center);
    else if (word == "bottom") ok = settle(y, Follow::End);
    else if (word == "height") ok = settle(y, Follow::Size);
    else if (word == "size") ok = settle(x, Follow::Size) && settle(y, Follow::Size);
    if (!ok) return false;
  }
  if (count == 0) return false;
  if (x) relation.x = *x;
  if (y) relation.y = *y;
  return true;
}

void UIObject::setRelation(Relation relation) {
  m_relation = relation;
  m_stretchOwed = {0.0f, 0.0f};
}

namespace {

/// How far a child moves on one axis when its parent's size changes by `change`.
float shiftFor(Follow follow, float change) {
  switch (follow) {
    case Follow::Center: return change * 0.5f;   // halves of whole numbers stay exact: no drift
    case Follow::End: return change;
    case Follow::Start:
    case Follow::Size: return 0;
  }
  return 0;
}

}  // namespace

void UIObject::followParent(glm::vec2 change) {
  glm::vec2 shift{shiftFor(m_relation.x, change.x), shiftFor(m_relation.y, change.y)};
  const bool sizeX = m_relation.x == Follow::Size, sizeY = m_relation.y == Follow::Size;
  if (sizeX || sizeY) {
    // Sizes stay >= 0: a shrink past zero is owed and taken back from later
    // growth, so shrinking and growing back by the same amount restores it.
    const glm::vec2 wanted{sizeX ? m_width + m_stretchOwed.x + change.x : m_width,
                           sizeY ? m_height + m_stretchOwed.y + change.y : m_height};
    const glm::vec2 given = glm::max(wanted, glm::vec2(0.0f));
    // A pivot used as anchor, or a scale, would carry the box's corner along with its size.
    const glm::vec2 corner = localToParent({0, 0});
    setSize(given.x, given.y);
    m_stretchOwed = wanted - given;
    shift += corner - localToParent({0, 0});
  }
  if (shift.x != 0 || shift.y != 0) setXY(m_x + shift.x, m_y + shift.y);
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

void UIObject::setSortingOrder(int order) {
  if (order == m_sortingOrder) return;
  m_sortingOrder = order;
  if (m_parent) m_parent->m_orderDirty = true;
}

namespace {

/// cos and sin of a clockwise turn; exact at multiples of 90 degrees so
/// that upright and quarter-turned boxes keep whole-pixel edges.
void turn(float degrees, float& c, float& s) {
  double r = std::fmod(static_cast<double>(degrees), 360.0);
  if (r < 0) r += 360.0;
  if (r == 0) c = 1, s = 0;
  else if (r == 90) c = 0, s = 1;
  else if (r == 180) c = -1, s = 0;
  else if (r == 270) c = 0, s = -1;
  else {
    double rad = r * 3.14159265358979323846 / 180.0;
    c = static_cast<float>(std::cos(rad));
    s = static_cast<float>(std::sin(rad));
  }
}

}  // namespace

glm::vec2 UIObject::pivotInParent() const {
  glm::vec2 at{m_x, m_y};
  if (!m_pivotAsAnchor) at += m_pivot * glm::vec2(m_width, m_height);
  if (m_parent) at -= m_parent->scrollPosition();
  return at;
}

glm::vec2 UIObject::localToParent(glm::vec2 local) const {
  float c, s;
  turn(m_rotation, c, s);
  glm::vec2 d = (local - m_pivot * glm::vec2(m_width, m_height)) * glm::vec2(m_scaleX, m_scaleY);
  return pivotInParent() + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

glm::vec2 UIObject::parentToLocal(glm::vec2 inParent) const {
  if (m_scaleX == 0 || m_scaleY == 0) return glm::vec2(std::numeric_limits<float>::quiet_NaN());
  float c, s;
  turn(m_rotation, c, s);
  glm::vec2 d = inParent - pivotInParent();
  glm::vec2 unturned{c * d.x + s * d.y, -s * d.x + c * d.y};
  return unturned / glm::vec2(m_scaleX, m_scaleY) + m_pivot * glm::vec2(m_width, m_height);
}

glm::mat3 UIObject::localToParentTransform() const {
  float c, s;
  turn(m_rotation, c, s);
  // Columns: the images of the local x and y axes, then of the origin.
  glm::vec2 xAxis{c * m_scaleX, s * m_scaleX};
  glm::vec2 yAxis{-s * m_scaleY, c * m_scaleY};
  glm::vec2 origin = localToParent({0, 0});
  return glm::mat3(xAxis.x, xAxis.y, 0, yAxis.x, yAxis.y, 0, origin.x, origin.y, 1);
}

glm::mat3 UIObject::localToGlobalTransform() const {
  glm::mat3 m = localToParentTransform();
  for (const UIObject* p = m_parent; p; p = p->m_parent) m = p->localToParentTransform() * m;
  return m;
}

glm::vec2 UIObject::localToGlobal(glm::vec2 local) const {
  glm::vec2 p = localToParent(local);
  return m_parent ? static_cast<const UIObject*>(m_parent)->localToGlobal(p) : p;
}

glm::vec2 UIObject::globalToLocal(glm::vec2 global) const {
  return parentToLocal(m_parent ? static_cast<const UIObject*>(m_parent)->globalToLocal(global) : global);
}

bool UIObject::containsLocal(glm::vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height; }

Rect UIObject::transformRect(const Rect& rect, const UIObject* target) const {
  if (target == this) return rect;
  const glm::vec2 corners[4] = {{rect.x, rect.y},
                                {rect.x + rect.width, rect.y},
                                {rect.x, rect.y + rect.height},
                                {rect.x + rect.width, rect.y + rect.height}};
  glm::vec2 lo{std::numeric_limits<float>::infinity()}, hi{-std::numeric_limits<float>::infinity()};
  for (glm::vec2 c : corners) {
    glm::vec2 g = localToGlobal(c);
    glm::vec2 p = target ? target->globalToLocal(g) : g;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UIObject::center(bool restraint) {
  if (m_disposed) return;
  if (restraint) setRelation({Follow::Center, Follow::Center});
  glm::vec2 room = m_parent ? glm::vec2(m_parent->width(), m_parent->height())
                            : glm::vec2(UIRoot::inst().width(), UIRoot::inst().height());
  // The box's middle, wherever pivot, scale and turn put it, goes to the
  // middle of the room; xy moves that point one for one.
  glm::vec2 middle = localToParent(glm::vec2(m_width, m_height) * 0.5f);
  if (m_parent) middle += m_parent->scrollPosition();
  glm::vec2 shift = room * 0.5f - middle;
  setXY(m_x + shift.x, m_y + shift.y);
}

void UIObject::enterPaintingMode(int requestorFlag, float margin) {
  if (m_disposed) return;
  m_paintingFlags |= requestorFlag;
  m_paintingMargin = margin;
}

void UIObject::leavePaintingMode(int requestorFlag) {
  m_paintingFlags &= ~requestorFlag;
  if (m_paintingFlags == 0) m_paintingMargin = 0;
}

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
