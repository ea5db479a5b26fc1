#pragma once
// The locked singleton (used by the event bus): the instance is built
// through T's private parameterless constructor under a lock with a second
// check inside it, so first calls from two threads make one instance.
// T declares `friend class Tools::TSingleton<T>;`. A T whose
// parameterless constructor is public does not compile.

#include <atomic>
#include <mutex>
#include <type_traits>

#include "platform/core/Statics.h"

namespace Tools {

template <class T>
concept PrivatelyConstructed = !std::is_default_constructible_v<T>;

template <class T>
class TSingleton {
 public:
  static T& Instance() {
    static_assert(PrivatelyConstructed<T>, "class must contain a private constructor");
    T* p = _instance.load(std::memory_order_acquire);
    if (!p) {
      std::lock_guard lock(syslock);
      p = _instance.load(std::memory_order_relaxed);
      if (!p) {
        p = new T();
        _instance.store(p, std::memory_order_release);
        core::Statics::onReset([] { delete _instance.exchange(nullptr); });
      }
    }
    return *p;
  }

 protected:
  TSingleton() = default;

  static inline std::atomic<T*> _instance{nullptr};
  static inline std::mutex syslock;
};

}  // namespace Tools
