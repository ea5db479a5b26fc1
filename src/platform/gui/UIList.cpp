#include "platform/gui/UIList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIPackage.h"

namespace gui {

UIObject* UIObjectPool::get(const std::string& url) {
  auto& idle = m_idle[url];
  while (!idle.empty()) {
    UIObject* o = idle.back().get();
    idle.pop_back();
    if (o && !o->isDisposed()) return o;
  }
  return UIPackage::createObjectFromURL(url);
}

void UIObjectPool::returnObject(UIObject& object) {
  object.removeFromParent();
  m_idle[object.resourceURL()].emplace_back(&object);
}

std::size_t UIObjectPool::count() const {
  std::size_t n = 0;
  for (const auto& [url, idle] : m_idle) n += idle.size();
  return n;
}

void UIObjectPool::clear() {
  for (auto& [url, idle] : m_idle)
    for (auto& ref : idle)
      if (UIObject* o = ref.get()) o->dispose();
  m_idle.clear();
}

std::string UIList::urlFor(int index) const {
  if (itemProvider) {
    std::string url = itemProvider(index);
    if (!url.empty()) return url;
  }
  return m_defaultItem;
}

UIObject* UIList::makeRow(const std::string& url) {
  if (isDisposed()) return nullptr;
  UIObject* row = url.empty() ? nullptr : m_pool.get(url);
  if (!row) {
    core::Log::error("[UI] list '" + name() + "' cannot make a row from '" + url + "'");
    return nullptr;
  }
  if (m_rowHeight <= 0) m_rowHeight = extentOf(*row);
  // One click listener per row for its whole life, pooled or not.
  if (row->onClick().isEmpty() || !row->data().has_value()) {
    core::WeakRef<UIList> list(this);
    core::WeakRef<UIObject> self(row);
    row->onClick().add(EventHandler([list, self](EventContext&) {
      UIList* l = list.get();
      UIObject* r = self.get();
      if (l && r && r->parent() == l) l->onRowClick(*r);
    }));
    row->setData(std::string("list row"));
  }
  addChild(*row);
  return row;
}

UIObject* UIList::addItemFromPool(const std::string& url) {
  UIObject* row = makeRow(url.empty() ? m_defaultItem : url);
  layOut();
  return row;
}

void UIList::removeChildToPool(UIObject& child) {
  if (child.parent() != this) return;
  m_pool.returnObject(child);
  layOut();
}

void UIList::removeChildrenToPool() {
  while (numChildren() > 0) m_pool.returnObject(*getChildAt(numChildren() - 1));
}

float UIList::rowHeight() const { return m_rowHeight > 0 ? m_rowHeight : 1.0f; }

float UIList::extentOf(const UIObject& object) const {
  return m_layout == ListLayout::SingleRow ? object.width() : object.height();
}

void UIList::setLayout(ListLayout layout) {
  if (layout == m_layout) return;
  m_layout = layout;
  // The step between rows is now measured along the other side; rows made
  // already are placed again (and, virtual, counted for the new extent).
  m_rowHeight = numChildren() > 0 ? extentOf(*getChildAt(0)) : 0;
  m_scroll = glm::vec2(0.0f);
  m_first = 0;
  if (m_numItems > 0) setNumItems(m_numItems);
  else layOut();
}

int UIList::visibleRows() const {
  if (!m_virtual) return m_numItems;
  if (m_numItems == 0) return 0;
  // The rows that fit, plus one for a row cut at both edges (bounded, so a huge height converts safely).
  const float fit = std::ceil(std::max(0.0f, extentOf(*this)) / rowHeight()) + 1;
  const int rows = std::max(1, fit < 1e6f ? static_cast<int>(fit) : 1000000);
  // A looping list repeats items rather than leave the bottom of a list taller than one round empty.
  return m_loop ? rows : std::min(m_numItems, rows);
}

void UIList::setVirtual() {
  m_virtual = true;
  setDefaultOverflow(Overflow::Scroll);
}

void UIList::setVirtualAndLoop() {
  m_loop = true;
  setVirtual();
}

int UIList::itemAt(int place) const {
  if (!m_loop || m_numItems == 0) return place;
  return place % m_numItems;
}

int UIList::firstForScroll() const {
  if (!m_virtual || m_numItems == 0) return 0;
  // Looping, y stays within one round, so this is a place in 0..numItems - 1.
  int first = static_cast<int>(std::floor(m_scroll[axis()] / rowHeight()));
  if (m_loop) return std::clamp(first, 0, m_numItems - 1);
  return std::clamp(first, 0, std::max(0, m_numItems - visibleRows()));
}

glm::vec2 UIList::contentSize() const {
  glm::vec2 size = UIComponent::contentSize();
  if (m_virtual) size[axis()] = std::max(extentOf(*this), static_cast<float>(m_numItems) * rowHeight());
  return size;
}

bool UIList::wrapScroll(glm::vec2 position) {
  // The cross axis keeps the ordinary rule (clampScroll with the strip's axis
  // left where it is), then the strip's axis is taken round.
  const int a = axis();
  const float wantY = position[a];
  const glm::vec2 was = m_scroll;
  glm::vec2 cross = position;
  cross[a] = was[a];
  clampScroll(cross);
  float y = was[a];
  const float round = static_cast<float>(m_numItems) * rowHeight();
  if (overflow() != Overflow::Scroll || m_numItems == 0) {
    y = 0;
  } else if (std::isfinite(wantY)) {
    y = std::fmod(wantY, round);
    if (y < 0) y += round;
    if (y >= round) y = 0;   // -tiny + round rounds up to round
  }
  m_scroll[a] = y;
  return m_scroll != was;
}

void UIList::setScrollPosition(glm::vec2 position) {
  if (isDisposed()) return;
  const bool moved = m_loop ? wrapScroll(position) : clampScroll(position);
  // Rows first: a scroll listener sees the rows of the new position.
  if (int first = firstForScroll(); first != m_first) {
    m_first = first;
    renderRows();
  }
  if (moved) dispatch(onScroll());
}

void UIList::setNumItems(int count) {
  if (isDisposed()) return;
  m_numItems = std::max(0, count);
  bool moved = false;
  if (m_selected >= m_numItems) m_selected = -1;
  if (m_virtual) {
    // The first row fixes the row height; make it before counting rows.
    if (m_numItems > 0 && numChildren() == 0) makeRow(urlFor(0));
    moved = m_loop ? wrapScroll(m_scroll) : clampScroll(m_scroll);   // fewer items may scroll less, or round less
    m_first = firstForScroll();
  }
  int rows = visibleRows();
  while (numChildren() > rows) m_pool.returnObject(*getChildAt(numChildren() - 1));
  while (numChildren() < rows)
    if (!makeRow(urlFor(itemAt(m_first + numChildren())))) break;
  renderRows();
  if (moved) dispatch(onScroll());
}

void UIList::refreshVirtualList() { renderRows(); }

void UIList::renderRows() {
  for (int i = 0; i < numChildren(); ++i) {
    int index = itemAt(m_first + i);
    UIObject* row = getChildAt(i);
    // A provider may want another item for this index: swap the row.
    std::string url = urlFor(index);
    if (itemProvider && row->resourceURL() != url) {
      m_pool.returnObject(*row);
      UIObject* fresh = makeRow(url);
      if (!fresh) continue;
      addChildAt(*fresh, i);
      row = fresh;
    }
    if (auto* button = dynamic_cast<UIButton*>(row)) button->setSelected(index == m_selected);
    if (itemRenderer) itemRenderer(index, *row);
  }
  layOut();
}

void UIList::layOut() {
  for (int i = 0; i < numChildren(); ++i) {
    const float at = static_cast<float>(m_first + i) * rowHeight();
    if (m_layout == ListLayout::SingleRow) getChildAt(i)->setXY(at, 0);
    else getChildAt(i)->setXY(0, at);
  }
}

int UIList::childIndexToItemIndex(int childIndex) const {
  return childIndex >= 0 && childIndex < numChildren() ? itemAt(m_first + childIndex) : -1;
}

int UIList::itemIndexToChildIndex(int itemIndex) const {
  if (m_loop) {
    if (itemIndex < 0 || itemIndex >= m_numItems) return -1;
    for (int i = 0; i < numChildren(); ++i)
      if (itemAt(m_first + i) == itemIndex) return i;
    return -1;
  }
  int child = itemIndex - m_first;
  return child >= 0 && child < numChildren() ? child : -1;
}

void UIList::setSelectedIndex(int index) {
  m_selected = index >= 0 && index < m_numItems ? index : -1;
  for (int i = 0; i < numChildren(); ++i)
    if (auto* button = dynamic_cast<UIButton*>(getChildAt(i))) button->setSelected(itemAt(m_first + i) == m_selected);
}

void UIList::scrollToView(int index) {
  if (isDisposed() || index < 0 || index >= m_numItems) return;
  float top = static_cast<float>(index) * rowHeight();
  if (m_loop) {
    // Of the item's places one round apart, the one nearest the view.
    const float round = static_cast<float>(m_numItems) * rowHeight();
    const float middle = m_scroll[axis()] + extentOf(*this) / 2 - rowHeight() / 2;
    top += std::round((middle - top) / round) * round;
  }
  float bottom = top + rowHeight();
  glm::vec2 at = m_scroll;
  float& along = at[axis()];
  const float view = extentOf(*this);
  if (top < along) along = top;
  else if (bottom > along + view) along = std::min(top, bottom - view);   // a row longer than the list shows its start
  setScrollPosition(at);
}

void UIList::onRowClick(UIObject& row) {
  int index = childIndexToItemIndex(getChildIndex(row));
  if (index < 0) return;
  setSelectedIndex(index);
  EventContext context;
  context.sender = this;
  context.data = &row;
  m_onClickItem.call(context);
}

void UIList::dispose() {
  if (isDisposed()) return;
  m_pool.clear();
  UIComponent::dispose();
}

}  // namespace gui
