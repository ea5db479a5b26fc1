#pragma once
// The main-thread dispatcher: the one way back to the main thread for work
// that finishes elsewhere (worker threads, HTTP transfers, host and SDK
// callbacks). post() is safe from any thread; the frame loop drains the
// queue once per frame, in FIFO order. Jobs posted while a drain runs wait
// for the next frame.
//
// Work in flight on other threads is counted with a WorkToken, so that a
// test loop can wait in real time for a reply instead of stepping game
// time past it (see Engine::runUntil).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace core {

class Dispatcher {
 public:
  using Job = std::function<void()>;

  /// Marks one piece of outside work as in flight until destroyed or released.
  class WorkToken {
   public:
    WorkToken() = default;
    explicit WorkToken(Dispatcher* d) : m_dispatcher(d) {}
    WorkToken(WorkToken&& o) noexcept : m_dispatcher(o.m_dispatcher) { o.m_dispatcher = nullptr; }
    WorkToken& operator=(WorkToken&& o) noexcept;
    WorkToken(const WorkToken&) = delete;
    WorkToken& operator=(const WorkToken&) = delete;
    ~WorkToken() { release(); }
    void release();                                   // the work is over (idempotent)

   private:
    Dispatcher* m_dispatcher = nullptr;
  };

  static Dispatcher& main();                          // the main thread's dispatcher

  void post(Job job);                                 // any thread; runs in a later drain
  std::vector<Job> takeQueued();                      // main thread: everything queued so far
  bool hasQueued() const;
  void clear();                                       // drops queued jobs (engine shutdown)

  WorkToken beginWork();                              // any thread
  std::size_t outstandingWork() const;

  /// Blocks until a job is posted or a piece of work ends after `seen`
  /// (an activity stamp from activity()), or until the deadline.
  /// Returns false on time-out.
  bool waitForActivity(std::uint64_t seen, std::chrono::steady_clock::time_point deadline);
  std::uint64_t activity() const;                     // changes on every post and work end

 private:
  void endWork();

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Job> m_queue;
  std::size_t m_outstanding = 0;
  std::uint64_t m_activity = 0;
};

}  // namespace core
