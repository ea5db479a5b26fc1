#pragma once
// A controller: a named, ordered list of pages (each with an id and a
// name, which may be empty) and the selected one. Code selects pages by
// index or by name; onChanged runs when the selection really changes.
// Members of the owner can be tied to pages: such a member is shown only
// while one of its pages is selected (the package key "showOn").

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"

namespace gui {

class UIComponent;
class UIObject;

class Controller {
 public:
  struct Page {
    std::string id;
    std::string name;
  };

  Controller(UIComponent& owner, std::string name, std::vector<Page> pages, int selected);

  const std::string& name() const { return m_name; }
  UIComponent& owner() const { return m_owner; }
  int pageCount() const { return static_cast<int>(m_pages.size()); }
  const std::vector<Page>& pages() const { return m_pages; }

  int selectedIndex() const { return m_selected; }
  void setSelectedIndex(int index);             // -1: no page; out of range: logged, no change
  std::string selectedPage() const;             // name of the selected page, "" when none
  void setSelectedPage(const std::string& name);  // unknown name: logged, no change
  int previousIndex() const { return m_previous; }
  int pageIndexByName(const std::string& name) const;   // -1 when absent
  std::string pageNameAt(int index) const;

  /// Shows `member` only while one of `pages` (indices) is selected: applied
  /// now and on every later change, before onChanged runs, while the member
  /// is a child of the owner. Setting its visibility directly holds until
  /// the next change.
  void showOnPages(UIObject& member, std::vector<int> pages);

  EventListener& onChanged() { return m_onChanged; }

 private:
  struct PageRule {
    core::WeakRef<UIObject> member;
    std::vector<int> pages;
  };
  void applyPageRule(const PageRule& rule) const;

  UIComponent& m_owner;
  std::string m_name;
  std::vector<Page> m_pages;
  int m_selected = -1;
  int m_previous = -1;
  EventListener m_onChanged;
  std::vector<PageRule> m_pageRules;
};

}  // namespace gui
