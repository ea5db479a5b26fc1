#pragma once
// IHasEvents: an object whose events can be found by name, so that
// Utils::ClearEvents can drop every handler of one of them. The object
// lists its events on request, each as a name and the event itself:
//
//   std::vector<NamedEvent> namedEvents() override {
//     return {{"OnConnectSuccessed", OnConnectSuccessed}, {"OnConnectFailed", OnConnectFailed}};
//   }
//
// An event is anything with clear() (core::Multicast) or anything that an
// empty value resets (std::function, core::Handler). The list is made on
// each call, so it never outlives, or is copied away from, its object.

#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct NamedEvent {
  template <class Event>
  NamedEvent(std::string eventName, Event& event) : name(std::move(eventName)) {
    if constexpr (requires { event.clear(); }) clear = [&event] { event.clear(); };
    else clear = [&event] { event = Event{}; };
  }

  std::string name;
  std::function<void()> clear;   // removes every handler of the event
};

class IHasEvents {
 public:
  virtual ~IHasEvents() = default;
  virtual std::vector<NamedEvent> namedEvents() = 0;   // every event of the object, public or not
};
