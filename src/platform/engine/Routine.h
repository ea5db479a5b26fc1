#pragma once
// Step routines: C++20 coroutines hosted on a component and advanced by the
// engine once per frame, in the routine phase (and, for routines awaiting
// the end of the frame, once more at the end of the frame).
//
//   engine::Routine blink(Lamp& lamp) {
//     for (;;) { lamp.toggle(); co_await engine::waitSeconds(0.5); }
//   }
//   auto handle = component.startRoutine(blink(lamp));
//
// The first step runs at once, inside startRoutine. A routine can await:
//   nextFrame()                  the routine pass of the next frame
//   waitEndOfFrame()             the end-of-frame pass of this frame: after
//                                lateUpdate and the frame services' tick()
//                                (what the frame shows is final), before
//                                deferred destruction; awaited in that pass
//                                itself (or between frames): the next frame's
//   waitSeconds(s)               s seconds of game time (stands still at time scale 0)
//   waitRealSeconds(s)           s seconds of unscaled real time
//   waitUntil(pred)              until pred() is true (no wait when it already is)
//   shared_ptr<AsyncOperation>   until it is done (no wait when it already is)
//   shared_ptr<Pending<T>>       until it completes; the await yields the value
//   another Routine              starts it on the same host and waits for its end
//   a RoutineHandle              waits for that routine's end
// A routine ends when it returns, when it is stopped, when its host is
// destroyed, or when it throws (the error is logged).
//
// GCC 12 can destroy the temporaries of a co_await expression twice: a
// predicate given to waitUntil must not own anything (no shared_ptr
// captures); capture what the routine frame already keeps alive.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Object.h"
#include "platform/core/Pending.h"

namespace engine {

class Component;
class Routine;

namespace detail {
struct RoutineState;
}

/// A weak view of a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : m_state(std::move(state)) {}

  bool isDone() const;        // ended, or never started
  void stop();                // ends it before its next step; no-op when done

 private:
  std::weak_ptr<detail::RoutineState> m_state;
};

struct NextFrame {};
struct WaitSeconds { double seconds; };
struct WaitRealSeconds { double seconds; };
struct WaitUntil { std::function<bool()> condition; };
struct WaitEndOfFrame {};

inline NextFrame nextFrame() { return {}; }
inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
inline WaitRealSeconds waitRealSeconds(double seconds) { return {seconds}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
inline WaitEndOfFrame waitEndOfFrame() { return {}; }

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {                   // hands the coroutine to the scheduler
    Handle h = m_handle;
    m_handle = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : m_handle(h) {}
  Handle m_handle;
};

namespace detail {

/// Suspends the routine until `ready` says so; the scheduler polls it.
struct ConditionAwaiter {
  RoutineState* state;
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

/// Suspends the routine until the scheduler's next end-of-frame pass.
struct EndOfFrameAwaiter {
  RoutineState* state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

template <class T>
struct PendingAwaiter {
  RoutineState* state;
  std::shared_ptr<core::Pending<T>> pending;
  bool await_ready() const { return !pending || pending->isDone(); }
  void await_suspend(std::coroutine_handle<>) {
    ConditionAwaiter{state, [p = pending] { return p->isDone(); }}.await_suspend({});
  }
  T await_resume() const { return pending ? pending->value() : T{}; }
};

struct OperationAwaiter {
  RoutineState* state;
  std::shared_ptr<core::AsyncOperation> operation;
  bool await_ready() const { return !operation || operation->isDone(); }
  void await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

struct ChildAwaiter {
  RoutineState* state;
  RoutineHandle child;
  bool await_ready() const { return child.isDone(); }
  void await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

double nowGameTime();
double nowRealTime();
int nowFrame();
RoutineHandle startChild(RoutineState* parent, Routine child);

}  // namespace detail

struct Routine::promise_type {
  detail::RoutineState* state = nullptr;   // set by the scheduler before the first step
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  detail::ConditionAwaiter await_transform(NextFrame) {
    return {state, [frame = detail::nowFrame()] { return detail::nowFrame() > frame; }};
  }
  detail::ConditionAwaiter await_transform(WaitSeconds w) {
    return {state, [until = detail::nowGameTime() + w.seconds] { return detail::nowGameTime() >= until; }};
  }
  detail::ConditionAwaiter await_transform(WaitRealSeconds w) {
    return {state, [until = detail::nowRealTime() + w.seconds] { return detail::nowRealTime() >= until; }};
  }
  detail::EndOfFrameAwaiter await_transform(WaitEndOfFrame) { return {state}; }
  auto await_transform(WaitUntil w) {
    struct Awaiter : detail::ConditionAwaiter {
      bool await_ready() const { return ready(); }
    };
    return Awaiter{{state, std::move(w.condition)}};
  }
  template <class T>
  detail::PendingAwaiter<T> await_transform(std::shared_ptr<core::Pending<T>> pending) {
    return {state, std::move(pending)};
  }
  template <class Op>
    requires std::derived_from<Op, core::AsyncOperation>
  detail::OperationAwaiter await_transform(std::shared_ptr<Op> operation) {
    return {state, std::move(operation)};
  }
  detail::ChildAwaiter await_transform(Routine child) {
    return {state, detail::startChild(state, std::move(child))};
  }
  detail::ChildAwaiter await_transform(RoutineHandle other) { return {state, other}; }
};

/// Runs the routines of one engine.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle start(Component& host, Routine routine);   // runs the first step now
  void stopAll(const Component& host);
  void pass();                                              // one step of every routine that is ready
  /// One step of every routine that awaited the end of the frame before this pass began.
  void endOfFramePass();
  void clear();                                             // ends every routine
  std::size_t running() const;

 private:
  void step(detail::RoutineState& state);
  void sweep();

  std::vector<std::shared_ptr<detail::RoutineState>> m_routines;
};

namespace detail {

struct RoutineState {
  Routine::Handle coroutine;
  core::WeakRef<Component> host;
  RoutineScheduler* scheduler = nullptr;
  std::function<bool()> wait;        // empty: ready at the next pass
  bool atEndOfFrame = false;         // waits for the end-of-frame pass instead
  bool done = false;
  bool stopRequested = false;
  bool stepping = false;
};

}  // namespace detail

}  // namespace engine
