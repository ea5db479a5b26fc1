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
  if (m_rowHeight <= 0) m_rowHeight = row->height();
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

int UIList::visibleRows() const {
  if (!m_virtual) return m_numItems;
  int fit = static_cast<int>(std::ceil(height() / rowHeight())) + 1;
  return std::min(m_numItems, std::max(fit, 1));
}

void UIList::setVirtual() {
  m_virtual = true;
  setDefaultOverflow(Overflow::Scroll);
}

int UIList::firstForScroll() const {
  if (!m_virtual) return 0;
  int first = static_cast<int>(std::floor(m_scroll.y / rowHeight()));
  return std::clamp(first, 0, std::max(0, m_numItems - visibleRows()));
}

glm::vec2 UIList::contentSize() const {
  glm::vec2 size = UIComponent::contentSize();
  if (m_virtual) size.y = std::max(height(), static_cast<float>(m_numItems) * rowHeight());
  return size;
}

void UIList::setScrollPosition(glm::vec2 position) {
  if (isDisposed()) return;
  const bool moved = clampScroll(position);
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
    moved = clampScroll(m_scroll);   // fewer items may scroll less
    m_first = firstForScroll();
  }
  int rows = visibleRows();
  while (numChildren() > rows) m_pool.returnObject(*getChildAt(numChildren() - 1));
  while (numChildren() < rows)
    if (!makeRow(urlFor(m_first + numChildren()))) break;
  renderRows();
  if (moved) dispatch(onScroll());
}

void UIList::refreshVirtualList() { renderRows(); }

void UIList::renderRows() {
  for (int i = 0; i < numChildren(); ++i) {
    int index = m_first + i;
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
  for (int i = 0; i < numChildren(); ++i) getChildAt(i)->setXY(0, static_cast<float>(m_first + i) * rowHeight());
}

int UIList::childIndexToItemIndex(int childIndex) const {
  return childIndex >= 0 && childIndex < numChildren() ? m_first + childIndex : -1;
}

int UIList::itemIndexToChildIndex(int itemIndex) const {
  int child = itemIndex - m_first;
  return child >= 0 && child < numChildren() ? child : -1;
}

void UIList::setSelectedIndex(int index) {
  m_selected = index >= 0 && index < m_numItems ? index : -1;
  for (int i = 0; i < numChildren(); ++i)
    if (auto* button = dynamic_cast<UIButton*>(getChildAt(i))) button->setSelected(m_first + i == m_selected);
}

void UIList::scrollToView(int index) {
  if (isDisposed() || index < 0 || index >= m_numItems) return;
  float top = static_cast<float>(index) * rowHeight();
  float bottom = top + rowHeight();
  glm::vec2 at = m_scroll;
  if (top < at.y) at.y = top;
  else if (bottom > at.y + height()) at.y = std::min(top, bottom - height());   // a row taller than the list shows its top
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
