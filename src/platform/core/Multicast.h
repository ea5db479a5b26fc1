#pragma once
// A multicast event: an ordered list of handlers (see Handler.h) called
// with the same arguments. The list is immutable once taken, so invoke()
// calls exactly the handlers registered when it began: adding or removing
// during a dispatch takes effect from the next invoke. Duplicates are
// allowed. Handlers whose target is gone are skipped. Main thread only.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Handler.h"

namespace core {

template <class... Args>
class Multicast {
 public:
  using HandlerType = Handler<Args...>;

  void add(HandlerType handler) {                     // appends, duplicates allowed
    auto next = copy();
    next->push_back(std::move(handler));
    m_list = std::move(next);
  }

  std::size_t removeAll(const HandlerType& handler) {  // every registration; returns how many
    if (!contains(handler)) return 0;
    auto next = copy();
    auto n = std::erase(*next, handler);
    m_list = std::move(next);
    return n;
  }

  bool removeFirst(const HandlerType& handler) {       // the earliest registration
    if (!m_list) return false;
    auto it = std::find(m_list->begin(), m_list->end(), handler);
    if (it == m_list->end()) return false;
    auto next = copy();
    next->erase(next->begin() + (it - m_list->begin()));
    m_list = std::move(next);
    return true;
  }

  bool removeLast(const HandlerType& handler) {        // the latest registration
    if (!m_list) return false;
    auto it = std::find(m_list->rbegin(), m_list->rend(), handler);
    if (it == m_list->rend()) return false;
    auto index = (m_list->rend() - it) - 1;
    auto next = copy();
    next->erase(next->begin() + index);
    m_list = std::move(next);
    return true;
  }

  bool contains(const HandlerType& handler) const {
    return m_list && std::find(m_list->begin(), m_list->end(), handler) != m_list->end();
  }

  const HandlerType* lastAlive() const {               // the newest handler whose target lives, or null
    if (!m_list) return nullptr;
    for (auto it = m_list->rbegin(); it != m_list->rend(); ++it)
      if (it->alive()) return &*it;
    return nullptr;
  }

  std::size_t aliveCount() const {
    if (!m_list) return 0;
    return static_cast<std::size_t>(std::count_if(m_list->begin(), m_list->end(), [](const auto& h) { return h.alive(); }));
  }

  void clear() { m_list.reset(); }
  std::size_t size() const { return m_list ? m_list->size() : 0; }
  bool empty() const { return size() == 0; }

  void invoke(Args... args) const {                    // over a snapshot, in order of addition
    auto snapshot = m_list;
    if (!snapshot) return;
    for (const auto& h : *snapshot) h(args...);
  }

 private:
  using List = std::vector<HandlerType>;

  std::shared_ptr<List> copy() const {
    return m_list ? std::make_shared<List>(*m_list) : std::make_shared<List>();
  }

  std::shared_ptr<const List> m_list;
};

}  // namespace core
