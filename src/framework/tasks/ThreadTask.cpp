/*
 * Runs the action on a worker while the captured self keeps the task alive, then sends the exit
 * back through the main dispatcher, so the queue moves on there.
 */
#include "framework/tasks/ThreadTask.h"

#include <exception>

#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerThreads.h"

void ThreadTask::run() {
  auto self = shared_from_this();
  auto& dispatcher = core::Dispatcher::main();
  auto work = std::make_shared<core::Dispatcher::WorkToken>(dispatcher.beginWork());
  core::WorkerThreads::instance().start([self, work, action = m_action, &dispatcher] {
    try {
      if (action) action();
    } catch (const std::exception& e) {
      core::Log::error(core::format("[ThreadTask taskRun] {0}", e.what()));
    } catch (...) {
      core::Log::error("[ThreadTask taskRun] unknown error");
    }
    // Posted before the work token is released, so the exit is already queued when the outside
    // work stops counting.
    dispatcher.post([self] { self->exit(); });
    work->release();
  });
}
