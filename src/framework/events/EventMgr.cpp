/*
 * Keeps one event per name and passes each trigger to that event's listeners. The first listener
 * added for a name creates the event and files it under its source, which is how a whole source
 * can be dropped at once.
 */
#include "framework/events/EventMgr.h"

void EventMgr::AddEventListener(const std::string& eventName, Listener listener, EventSource source) {
  auto it = eventDictionary.find(eventName);
  if (it != eventDictionary.end()) {
    it->second->AddListener(std::move(listener));
    // The event exists already, so the source passed here is ignored.
    return;
  }
  auto event = std::make_shared<MyEvent<ObjectArray>>();
  event->AddListener(std::move(listener));
  eventDictionary.emplace(eventName, std::move(event));
  eventSourceDictionary[source].push_back(eventName);
}

void EventMgr::RemoveEventListener(const std::string& eventName, const Listener& listener) {
  auto it = eventDictionary.find(eventName);
  // An event that loses its last listener stays in the dictionary, still filed under its source.
  if (it != eventDictionary.end()) it->second->RemoveListener(listener);
}

void EventMgr::RemoveEvent(const std::string& eventName) { eventDictionary.erase(eventName); }

void EventMgr::RemoveEventsWithSource(EventSource source) {
  auto it = eventSourceDictionary.find(source);
  if (it == eventSourceDictionary.end()) return;
  for (const auto& name : it->second) eventDictionary.erase(name);
  eventSourceDictionary.erase(it);
}

void EventMgr::TriggerEvent(const std::string& eventName, const ObjectArray& args) {
  auto it = eventDictionary.find(eventName);
  if (it == eventDictionary.end()) return;
  // Hold the event: a listener may remove it while the dispatch runs.
  std::shared_ptr<MyEvent<ObjectArray>> event = it->second;
  event->Invoke(args);
}
