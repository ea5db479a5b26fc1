#pragma once
// UI events: a listener list per event kind on every UI object. Handlers
// take the event's context; handlers bound to a destroyed target are
// skipped (see core::Handler).

#include <any>
#include <glm/vec2.hpp>

#include "platform/core/Multicast.h"

namespace gui {

class UIObject;

struct EventContext {
  UIObject* sender = nullptr;       // the object whose listeners run
  glm::vec2 position{0.0f};         // stage position of a touch, in design units
  int touchId = 0;
  std::any data;                    // event-specific payload
};

using EventHandler = core::Handler<EventContext&>;

class EventListener {
 public:
  void add(EventHandler handler) { m_handlers.add(std::move(handler)); }
  void remove(const EventHandler& handler) { m_handlers.removeAll(handler); }
  void clear() { m_handlers.clear(); }
  bool isEmpty() const { return m_handlers.empty(); }
  std::size_t count() const { return m_handlers.size(); }
  void call(EventContext& context) const { m_handlers.invoke(context); }

 private:
  core::Multicast<EventContext&> m_handlers;
};

}  // namespace gui
