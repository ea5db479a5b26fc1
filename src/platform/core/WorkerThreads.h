#pragma once
// Threads the game starts for itself (worker jobs, decodes). Each job runs
// on a new thread; the registry keeps the threads so that shutdown can
// join them all, and joins finished ones as new ones start. A job must
// catch its own errors: one that escapes is logged here and the thread ends.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace core {

class WorkerThreads {
 public:
  static WorkerThreads& instance();

  void start(std::function<void()> job);   // runs job on a new thread; returns at once
  void joinAll();                          // waits for every thread started so far
  /// Asks long jobs (transfers) to give up: they poll stopRequested().
  /// joinAll() clears the request once every thread has ended.
  void requestStop() { m_stop = true; }
  bool stopRequested() const { return m_stop.load(); }
  std::size_t running() const;             // threads not yet finished

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> finished{false};
  };
  void reapFinished();

  mutable std::mutex m_mutex;
  std::list<std::unique_ptr<Worker>> m_workers;
  std::atomic<bool> m_stop{false};
};

}  // namespace core
