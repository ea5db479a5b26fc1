/*
 * One mutex guards the job queue, the count of outstanding work and an activity stamp. Posting a
 * job or ending work raises the stamp and wakes the waiters, which compare it with a stamp they
 * read earlier, so an event between that reading and the wait is not missed.
 */
#include "platform/core/Dispatcher.h"

namespace core {

Dispatcher::WorkToken& Dispatcher::WorkToken::operator=(WorkToken&& o) noexcept {
  if (this != &o) {
    // Ends the work this token already stands for; overwriting the pointer alone would leave it
    // counted for good.
    release();
    m_dispatcher = o.m_dispatcher;
    o.m_dispatcher = nullptr;
  }
  return *this;
}

void Dispatcher::WorkToken::release() {
  if (m_dispatcher) {
    m_dispatcher->endWork();
    m_dispatcher = nullptr;
  }
}

Dispatcher& Dispatcher::main() {
  static Dispatcher dispatcher;
  return dispatcher;
}

void Dispatcher::post(Job job) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(job));
    ++m_activity;
  }
  m_changed.notify_all();
}

std::vector<Dispatcher::Job> Dispatcher::takeQueued() {
  std::lock_guard lock(m_mutex);
  // Moves the jobs out as a batch, so the caller can run them without the lock and they may post
  // again.
  std::vector<Job> jobs(std::make_move_iterator(m_queue.begin()),
                        std::make_move_iterator(m_queue.end()));
  m_queue.clear();
  return jobs;
}

bool Dispatcher::hasQueued() const {
  std::lock_guard lock(m_mutex);
  return !m_queue.empty();
}

void Dispatcher::clear() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(m_mutex);
    dropped.swap(m_queue);
  }
  // Jobs are destroyed outside the lock: their captures may post again.
}

Dispatcher::WorkToken Dispatcher::beginWork() {
  std::lock_guard lock(m_mutex);
  ++m_outstanding;
  return WorkToken(this);
}

void Dispatcher::endWork() {
  {
    std::lock_guard lock(m_mutex);
    if (m_outstanding > 0) --m_outstanding;
    ++m_activity;
  }
  m_changed.notify_all();
}

std::size_t Dispatcher::outstandingWork() const {
  std::lock_guard lock(m_mutex);
  return m_outstanding;
}

std::uint64_t Dispatcher::activity() const {
  std::lock_guard lock(m_mutex);
  return m_activity;
}

bool Dispatcher::waitForActivity(std::uint64_t seen, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(m_mutex);
  // Jobs already queued end the wait at once, even when `seen` is the current stamp.
  return m_changed.wait_until(lock, deadline, [&] { return m_activity != seen || !m_queue.empty(); });
}

}  // namespace core
