#include "platform/core/Statics.h"

#include <mutex>
#include <vector>

namespace core {
namespace {

std::mutex& resetMutex() {
  static std::mutex m;
  return m;
}

std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void Statics::onReset(std::function<void()> reset) {
  std::lock_guard lock(resetMutex());
  resets().push_back(std::move(reset));
}

void Statics::resetAll() {
  // A reset may register new state while it runs (a destructor touching a
  // singleton); loop until nothing is left.
  for (;;) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(resetMutex());
      batch.swap(resets());
    }
    if (batch.empty()) return;
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) (*it)();
  }
}

}  // namespace core
