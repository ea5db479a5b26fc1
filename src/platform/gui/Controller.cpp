/*
 * Keeps the selected page index and carries each change outward in a fixed order: store the index,
 * apply the page rules to members of the owner, then call the onChanged handlers. Selection by
 * name is turned into an index first, so both ways share the same checks. Members are held by weak
 * reference, so a rule does not keep its member alive.
 */
#include "platform/gui/Controller.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/gui/UIComponent.h"

namespace gui {

Controller::Controller(UIComponent& owner, std::string name, std::vector<Page> pages, int selected)
    : m_owner(owner), m_name(std::move(name)), m_pages(std::move(pages)) {
  // With no pages the index keeps its default of -1; with three pages, a start of 5 or -1 becomes
  // 0.
  if (!m_pages.empty()) m_selected = (selected >= 0 && selected < pageCount()) ? selected : 0;
}

void Controller::setSelectedIndex(int index) {
  if (index < -1 || index >= pageCount()) {
    core::Log::error("[UI] controller '" + m_name + "' has no page " + std::to_string(index));
    return;
  }
  if (index == m_selected) return;
  m_previous = m_selected;
  m_selected = index;
  // For a disposed owner the new index is kept, but no member is touched and no handler runs.
  if (m_owner.isDisposed()) return;
  // Members first, so handlers of the change see (and may override) what the page shows.
  std::erase_if(m_pageRules, [](const PageRule& rule) { return rule.member.expired(); });
  for (const PageRule& rule : m_pageRules) applyPageRule(rule);
  EventContext context;
  context.sender = &m_owner;
  m_onChanged.call(context);
}

void Controller::showOnPages(UIObject& member, std::vector<int> pages) {
  // A second call for the same member adds a rule beside the first. Rules run in order, so the
  // last decides: {0}, then {1}, leaves the member hidden on page 0.
  m_pageRules.push_back({core::WeakRef<UIObject>(&member), std::move(pages)});
  applyPageRule(m_pageRules.back());
}

void Controller::applyPageRule(const PageRule& rule) const {
  UIObject* member = rule.member.get();
  // A member moved to another parent no longer belongs to these pages.
  if (!member || member->parent() != &m_owner) return;
  member->setVisible(std::find(rule.pages.begin(), rule.pages.end(), m_selected) != rule.pages.end());
}

std::string Controller::selectedPage() const { return pageNameAt(m_selected); }

void Controller::setSelectedPage(const std::string& name) {
  int index = pageIndexByName(name);
  if (index < 0) {
    core::Log::error("[UI] controller '" + m_name + "' has no page named '" + name + "'");
    return;
  }
  setSelectedIndex(index);
}

// Where names repeat, the first page wins.
int Controller::pageIndexByName(const std::string& name) const {
  for (std::size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string Controller::pageNameAt(int index) const {
  return index >= 0 && index < pageCount() ? m_pages[static_cast<std::size_t>(index)].name : std::string();
}

}  // namespace gui
