#pragma once
// Holds shared objects that must live on while they wait for something
// nobody else holds them for (a request waiting for its retry timer), so
// that their callbacks can refer to them weakly without a reference cycle.
// Everything still held is dropped when the engine shuts down.

#include <cstdint>
#include <memory>

namespace core {

class KeepAlive {
 public:
  using Id = std::uint64_t;
  static Id hold(std::shared_ptr<void> object);   // main thread
  static void release(Id id);                      // no-op for an unknown or released id
  static std::size_t count();
};

}  // namespace core
