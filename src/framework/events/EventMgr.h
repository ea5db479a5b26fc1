#pragma once
// The process-wide event bus: event names map to events, each with an
// ordered list of listeners taking an ObjectArray. A name is filed under
// the source that created its event (and only then), so a subsystem can
// drop every event it created in one call. Main thread only; dispatch is
// immediate and over a snapshot of the listeners; an error thrown by a
// listener ends that dispatch and reaches the caller of TriggerEvent.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/EventSource.h"
#include "framework/events/MyEvent.h"
#include "framework/events/ObjectArray.h"
#include "framework/singleton/TSingleton.h"

class EventMgr : public Tools::TSingleton<EventMgr> {
  friend class Tools::TSingleton<EventMgr>;

 public:
  using Listener = MyEvent<ObjectArray>::Listener;

  void AddEventListener(const std::string& eventName, Listener listener, EventSource source);
  void RemoveEventListener(const std::string& eventName, const Listener& listener);   // every registration
  void RemoveEvent(const std::string& eventName);                  // the event and all its listeners
  void RemoveEventsWithSource(EventSource source);                 // every event the source created
  void TriggerEvent(const std::string& eventName, const ObjectArray& args = {});

  // Read by tools and tests; change them only through the operations above.
  std::map<std::string, std::shared_ptr<MyEvent<ObjectArray>>> eventDictionary;
  std::map<EventSource, std::vector<std::string>> eventSourceDictionary;

 private:
  EventMgr() = default;
};
