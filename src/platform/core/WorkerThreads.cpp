/*
 * Gives each job its own thread and keeps it in m_workers, under m_mutex, until it is joined.
 * start() first joins the workers that have set their finished flag, while joinAll() empties the
 * list in rounds. Both join with the mutex released, so other callers are not held up meanwhile.
 */
#include "platform/core/WorkerThreads.h"

#include <exception>

#include "platform/core/Log.h"

namespace core {

WorkerThreads& WorkerThreads::instance() {
  static WorkerThreads workers;
  return workers;
}

void WorkerThreads::start(std::function<void()> job) {
  reapFinished();
  auto worker = std::make_unique<Worker>();
  Worker* w = worker.get();
  std::lock_guard lock(m_mutex);
  // The thread touches only its own `finished` flag, so it may start
  // before the worker is listed.
  w->thread = std::thread([w, job = std::move(job)] {
    // An exception leaving a thread's function would call std::terminate and end the process.
    try {
      job();
    } catch (const std::exception& e) {
      Log::error(std::string("worker thread: ") + e.what());
    } catch (...) {
      Log::error("worker thread: unknown error");
    }
    // Set last, so joining a worker seen as finished waits only for its thread to exit.
    w->finished = true;
  });
  m_workers.push_back(std::move(worker));
}

void WorkerThreads::reapFinished() {
  std::list<std::unique_ptr<Worker>> done;
  {
    std::lock_guard lock(m_mutex);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
      if ((*it)->finished) {
        done.push_back(std::move(*it));
        it = m_workers.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& w : done) w->thread.join();
}

void WorkerThreads::joinAll() {
  // A job being joined may itself call start(), so rounds repeat until the list is found empty.
  for (;;) {
    std::list<std::unique_ptr<Worker>> all;
    {
      std::lock_guard lock(m_mutex);
      all.swap(m_workers);
    }
    if (all.empty()) {
      m_stop = false;
      return;
    }
    for (auto& w : all)
      if (w->thread.joinable()) w->thread.join();
  }
}

std::size_t WorkerThreads::running() const {
  std::lock_guard lock(m_mutex);
  std::size_t n = 0;
  for (const auto& w : m_workers)
    if (!w->finished) ++n;
  return n;
}

}  // namespace core
