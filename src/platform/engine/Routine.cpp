/*
 * Runs coroutines in steps. The scheduler owns one shared state per routine, handles see it
 * weakly, and each co_await writes into it what the routine waits for: a condition or the end of
 * the frame. pass() and endOfFramePass() read that, resume the routines that are due through
 * step(), and finish with sweep(). Stopping just sets flags; the coroutine frame of a started
 * routine is destroyed in sweep(), once it is not running.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace engine {

bool RoutineHandle::isDone() const {
  auto s = m_state.lock();
  // sweep() drops the state of an ended routine, so an expired pointer also means done.
  return !s || s->done;
}

void RoutineHandle::stop() {
  if (auto s = m_state.lock()) {
    // A routine that stops itself finishes its current step; it is never
    // resumed again either way.
    s->stopRequested = true;
    s->done = true;
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = other.m_handle;
    other.m_handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

namespace detail {

void ConditionAwaiter::await_suspend(std::coroutine_handle<>) noexcept { state->wait = std::move(ready); }

void EndOfFrameAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  state->wait = nullptr;
  state->atEndOfFrame = true;
}

void OperationAwaiter::await_suspend(std::coroutine_handle<>) {
  // The lambda's own copy of the pointer keeps the operation alive while it is polled.
  state->wait = [op = operation] { return op->isDone(); };
}

void ChildAwaiter::await_suspend(std::coroutine_handle<>) {
  state->wait = [c = child] { return c.isDone(); };
}

double nowGameTime() { return Engine::current().clock().time; }
double nowRealTime() { return Engine::current().realtimeSinceStartup(); }
int nowFrame() { return Engine::current().clock().frameCount; }

RoutineHandle startChild(RoutineState* parent, Routine child) {
  Component* host = parent->host.get();
  // Without a host the child never runs; the empty handle counts as done, so the parent does not
  // wait.
  if (!host) return {};
  return parent->scheduler->start(*host, std::move(child));
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineHandle RoutineScheduler::start(Component& host, Routine routine) {
  auto state = std::make_shared<detail::RoutineState>();
  state->coroutine = routine.release();
  if (!state->coroutine) return {};
  state->host = core::WeakRef<Component>(&host);
  state->scheduler = this;
  // await_transform copies this pointer into the awaiters, so it must be set before the first
  // resume.
  state->coroutine.promise().state = state.get();
  // Listed before its first step, so a child it starts stands after it: when the child ends in
  // pass(), the parent was already polled there and goes on one pass later.
  m_routines.push_back(state);
  step(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::stopAll(const Component& host) {
  for (auto& s : m_routines)
    if (s->host.get() == &host) {
      // Just flags are set, so a routine may call this from its own step; the frames go at a later
      // sweep().
      s->stopRequested = true;
      s->done = true;
    }
}

void RoutineScheduler::step(detail::RoutineState& state) {
  // Cleared before the resume, because the next co_await fills them in again while the coroutine
  // runs.
  state.wait = nullptr;
  state.atEndOfFrame = false;
  // Keeps sweep() from destroying the frame that is running now.
  state.stepping = true;
  state.coroutine.resume();
  state.stepping = false;
  auto& promise = state.coroutine.promise();
  if (promise.error) {
    state.done = true;
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Component* host = state.host.get();
      core::Log::error(core::format("[Engine] routine on {0} failed: {1}",
                                    host ? core::dynamicTypeName(*host) : std::string("?"), e.what()));
    } catch (...) {
      core::Log::error("[Engine] routine failed with an unknown error");
    }
    promise.error = nullptr;
  } else if (state.coroutine.done()) {
    state.done = true;
  }
}

void RoutineScheduler::pass() {
  // Routines started during this pass already ran their first step; they
  // wait for the next pass.
  const std::size_t count = m_routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copied pointer and an index, since a step may start a routine and make the vector move its
    // storage.
    auto state = m_routines[i];
    if (state->done) continue;
    Component* host = state->host.get();
    if (state->stopRequested || !host || host->isDestroying()) {
      state->done = true;
      continue;
    }
    if (state->atEndOfFrame) continue;
    bool ready = true;
    if (state->wait) {
      try {
        ready = state->wait();
      } catch (const std::exception& e) {
        core::Log::error(core::format("[Engine] routine wait on {0} failed: {1}", core::dynamicTypeName(*host),
                                      e.what()));
        // A throwing condition ends the routine instead of being polled again.
        state->done = true;
        continue;
      }
    }
    if (ready) step(*state);
  }
  sweep();
}

void RoutineScheduler::endOfFramePass() {
  // Only those waiting when the pass begins: one that awaits again while
  // stepped here, or starts here, waits for the next frame's end.
  const std::size_t count = m_routines.size();
  std::vector<std::shared_ptr<detail::RoutineState>> due;
  for (std::size_t i = 0; i < count; ++i)
    if (m_routines[i]->atEndOfFrame && !m_routines[i]->done) due.push_back(m_routines[i]);
  for (auto& state : due) {
    // A routine stepped earlier in this loop may have stopped this one.
    if (state->done || !state->atEndOfFrame) continue;
    Component* host = state->host.get();
    if (state->stopRequested || !host || host->isDestroying()) {
      state->done = true;
      continue;
    }
    step(*state);
  }
  sweep();
}

void RoutineScheduler::sweep() {
  std::vector<std::shared_ptr<detail::RoutineState>> finished;
  std::erase_if(m_routines, [&](const auto& s) {
    bool over = s->done || s->stopRequested;
    // A running routine stays listed, as destroying a coroutine that is not suspended is
    // undefined; a later sweep takes it.
    if (over && !s->stepping) {
      s->done = true;
      finished.push_back(s);
      return true;
    }
    return false;
  });
  // Destroying a frame runs its locals' destructors, which may start or
  // stop routines; the list is already consistent by then.
  for (auto& s : finished) {
    s->coroutine.destroy();
    s->coroutine = {};
  }
}

void RoutineScheduler::clear() {
  // A destroyed frame may start another routine; stop those too, a few rounds at most.
  for (int round = 0; round < 16 && !m_routines.empty(); ++round) {
    for (auto& s : m_routines) s->stopRequested = true;
    sweep();
  }
}

std::size_t RoutineScheduler::running() const {
  return static_cast<std::size_t>(
      std::count_if(m_routines.begin(), m_routines.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace engine
