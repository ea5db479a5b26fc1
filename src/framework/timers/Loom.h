#pragma once
// The one way the game starts a thread of its own. The action runs wholly
// on the new thread and must not touch scene or UI objects; the caller
// collects the result on the main thread by its own means (for example a
// per-frame update, or a post to the main-thread dispatcher). An error the
// action raises is caught and logged on its thread as "[Loom] {0}"; the
// threads are joined when the engine shuts down.

#include <functional>

class Loom {
 public:
  static void RunAsync(std::function<void()> action);   // returns at once
};
