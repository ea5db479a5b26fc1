#pragma once
// A one-shot pending result: completes once, with a value; later
// completions are ignored. A routine that awaits it resumes on the main
// thread in the routine pass after completion, with the value.
// complete() may be called from any thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/AsyncOperation.h"

namespace core {

template <class T>
class Pending final : public AsyncOperation {
 public:
  static std::shared_ptr<Pending> create() { return std::make_shared<Pending>(); }

  bool complete(T value) {                 // false when it had completed already
    std::lock_guard lock(m_mutex);
    if (m_done.load()) return false;
    m_value.emplace(std::move(value));
    m_done.store(true);
    return true;
  }

  bool isDone() const override { return m_done.load(); }

  T value() const {                        // the result; T{} while not completed
    std::lock_guard lock(m_mutex);
    return m_value ? *m_value : T{};
  }

 private:
  mutable std::mutex m_mutex;
  std::atomic<bool> m_done{false};
  std::optional<T> m_value;
};

}  // namespace core
