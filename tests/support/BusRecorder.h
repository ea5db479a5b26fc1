#pragma once
// Bus events recorded with their payload and the game time they came at,
// for tests that check what was raised, with what, and when.

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/events/EventMgr.h"
#include "framework/events/ObjectArray.h"
#include "platform/engine/Time.h"

struct RaisedEvent {
  std::string name;
  ObjectArray args;
  double time;   // game time when it was raised
};

/// From now on every event named is appended to `into` (listening as UI); `into` must outlive the bus's listeners.
inline void RecordBusEvents(std::vector<RaisedEvent>& into, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string event = name;
    EventMgr::Instance().AddEventListener(
        event,
        EventMgr::Listener([&into, event](const ObjectArray& args) {
          into.push_back({event, args, engine::Time::time()});
        }),
        EventSource::UI);
  }
}

/// The recorded events of that name, in the order they came.
inline std::vector<RaisedEvent> RaisedNamed(const std::vector<RaisedEvent>& raised, const std::string& name) {
  std::vector<RaisedEvent> out;
  for (const RaisedEvent& r : raised)
    if (r.name == name) out.push_back(r);
  return out;
}
