#include "framework/timers/Loom.h"

#include <exception>
#include <memory>

#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerThreads.h"

void Loom::RunAsync(std::function<void()> action) {
  // Counted as outside work, so a test loop waiting for its result does
  // not step game time ahead while the thread runs.
  auto work = std::make_shared<core::Dispatcher::WorkToken>(core::Dispatcher::main().beginWork());
  core::WorkerThreads::instance().start([work, action = std::move(action)] {
    try {
      if (action) action();
    } catch (const std::exception& e) {
      core::Log::error(core::format("[Loom] {0}", e.what()));
    } catch (...) {
      core::Log::error("[Loom] unknown error");
    }
    work->release();
  });
}
