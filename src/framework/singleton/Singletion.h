#pragma once
// Base of the plain-object managers: one instance per T, made on the first
// call of Instance() with T's public parameterless constructor and kept for
// the run (until the engine's static reset).

#include <memory>
#include <type_traits>

#include "platform/core/Statics.h"

template <class T>
class Singletion {
 public:
  static T& Instance() {
    static_assert(std::is_default_constructible_v<T>, "Singletion needs a public parameterless constructor");
    if (!instance) {
      instance = std::make_unique<T>();
      core::registerResetOnce(s_resetRegistered, [] { instance.reset(); });
    }
    return *instance;
  }

 protected:
  Singletion() = default;
  static inline std::unique_ptr<T> instance;

 private:
  static inline bool s_resetRegistered = false;
};
