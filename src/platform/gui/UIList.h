#pragma once
// A list of items laid out in one column. Items come from a pool: new rows
// are made from the default item (or, per index, from the item provider's
// "ui://" address) and removed rows go back to the pool for reuse. The item
// renderer fills each row for its index. Row n lies at n x the row height
// (the first row's height) in the list's content. A virtual list keeps only
// the rows that fit its height (plus one) and re-renders them for the
// indexes scrolled into view (the first from scroll y / row height), so a
// long list reuses a few objects; it scrolls (overflow Scroll) unless its
// description or code sets another overflow. Clicking a row selects it and
// raises onClickItem (data: the row object).
//
// A looping list (setVirtualAndLoop) is a virtual list without ends: after
// the last item comes the first again, scrolling down or up, for strips
// that go round (a chooser of a few figures). Its scroll y is kept within
// one round (0 up to numItems x row height), so a drag or the wheel may go
// on for ever; rows still sit at their place in the content, and a list
// taller than one round shows items more than once. The renderer, the
// selection, clicks and the index conversions all use the real item index
// (row place modulo numItems). With no items it shows nothing.
//
// A list laid out in one row (ListLayout::SingleRow, set in code or by
// "layout": "row" in the package) is the same list turned sideways: item n
// lies at n x the first row's width, a virtual list keeps the rows that fit
// its width and renders by scroll x, and a looping one takes x round. The
// wheel still scrolls y only, so it does not move a row list.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/UIComponent.h"

namespace gui {

/// How a list places its rows: down one column (the default) or along one row.
enum class ListLayout { SingleColumn, SingleRow };

/// Idle UI objects by their item address, for reuse.
class UIObjectPool {
 public:
  UIObject* get(const std::string& url);       // an idle one of that address, or a new one (nullptr if none can be made)
  void returnObject(UIObject& object);         // detached and kept for reuse
  std::size_t count() const;                   // idle objects
  void clear();                                // disposes the idle objects

 private:
  std::map<std::string, std::vector<core::WeakRef<UIObject>>> m_idle;
};

class UIList : public UIComponent {
 public:
  using ItemRenderer = std::function<void(int index, UIObject& item)>;
  using ItemProvider = std::function<std::string(int index)>;

  UIList() : UIComponent(ObjectKind::List) {}

  const std::string& defaultItem() const { return m_defaultItem; }   // "ui://" address of new rows
  void setDefaultItem(std::string url) { m_defaultItem = std::move(url); }
  ItemRenderer itemRenderer;
  ItemProvider itemProvider;

  void setVirtual();                            // before numItems is set; scrolls unless an overflow was set
  bool isVirtual() const { return m_virtual; }
  void setVirtualAndLoop();                     // a virtual list that goes round; before numItems is set
  bool isLooping() const { return m_loop; }
  ListLayout layout() const { return m_layout; }
  void setLayout(ListLayout layout);            // places the rows again, scrolled to the start
  int numItems() const { return m_numItems; }
  void setNumItems(int count);                  // makes, reuses or pools rows and renders them
  void refreshVirtualList();                    // renders the visible rows again

  UIObject* addItemFromPool(const std::string& url = "");   // a row at the end (non-virtual lists)
  void removeChildToPool(UIObject& child);
  void removeChildrenToPool();
  UIObjectPool& itemPool() { return m_pool; }

  int selectedIndex() const { return m_selected; }   // item index, -1 for none
  void setSelectedIndex(int index);
  void scrollToView(int index);                 // scrolls the least that shows the whole row (when the list scrolls; looping: its nearest place)
  int firstVisibleIndex() const { return m_first; }
  int childIndexToItemIndex(int childIndex) const;
  int itemIndexToChildIndex(int itemIndex) const;   // -1 when the item has no row now (looping: its first row)

  EventListener& onClickItem() { return m_onClickItem; }

  void setScrollPosition(glm::vec2 position) override;   // a virtual list re-renders when its first row changes
  glm::vec2 contentSize() const override;       // a virtual list: every item's row, made or not (looping: one round)

  void dispose() override;                      // the pooled rows go too

 private:
  std::string urlFor(int index) const;
  UIObject* makeRow(const std::string& url);
  void layOut();
  float rowHeight() const;                      // the step between rows along the list's axis
  float extentOf(const UIObject& object) const; // its size along the list's axis
  int axis() const { return m_layout == ListLayout::SingleRow ? 0 : 1; }
  int visibleRows() const;
  int firstForScroll() const;
  int itemAt(int place) const;                  // the item shown at a row place (looping: modulo numItems)
  bool wrapScroll(glm::vec2 position);          // a looping list's clampScroll: y taken round; true when it moved
  void renderRows();
  void onRowClick(UIObject& row);

  std::string m_defaultItem;
  bool m_virtual = false;
  bool m_loop = false;
  ListLayout m_layout = ListLayout::SingleColumn;
  int m_numItems = 0;
  int m_selected = -1;
  int m_first = 0;
  float m_rowHeight = 0;
  UIObjectPool m_pool;
  EventListener m_onClickItem;
};

}  // namespace gui
