#pragma once
// The reset point for process-wide state. Every static that outlives one
// run of the engine (singleton instances, counters, queues, the event bus)
// registers a reset here the first time it is set; Statics::resetAll()
// runs them newest first and forgets them. The engine calls it when it
// shuts down, so each test that builds its own engine starts clean.

#include <functional>

namespace core {

class Statics {
 public:
  static void onReset(std::function<void()> reset);   // called again on every resetAll until re-registered
  static void resetAll();                             // runs and forgets every registered reset
};

/// Registers `reset` once per `flag`: use a static bool next to the state.
inline void registerResetOnce(bool& flag, std::function<void()> reset) {
  if (flag) return;
  flag = true;
  Statics::onReset([&flag, reset = std::move(reset)] {
    reset();
    flag = false;
  });
}

}  // namespace core
