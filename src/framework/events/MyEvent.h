#pragma once
// One event of the bus: a multicast event whose listeners take one
// argument of type T. Two listeners are the same when they call the same
// operation on the same object.

#include "platform/core/Multicast.h"

template <class T>
class MyEvent {
 public:
  using Listener = core::Handler<const T&>;

  void AddListener(Listener listener) { m_event.add(std::move(listener)); }
  void RemoveListener(const Listener& listener) { m_event.removeAll(listener); }   // every registration
  void Invoke(const T& argument) const { m_event.invoke(argument); }              // over a snapshot
  std::size_t ListenerCount() const { return m_event.size(); }

 private:
  core::Multicast<const T&> m_event;
};
