#pragma once
// A controller: a named, ordered list of pages (each with an id and a
// name, which may be empty) and the selected one. Code selects pages by
// index or by name; onChanged runs when the selection really changes.

#include <string>
#include <vector>

#include "platform/gui/EventListener.h"

namespace gui {

class UIComponent;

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

  EventListener& onChanged() { return m_onChanged; }

 private:
  UIComponent& m_owner;
  std::string m_name;
  std::vector<Page> m_pages;
  int m_selected = -1;
  int m_previous = -1;
  EventListener m_onChanged;
};

}  // namespace gui
