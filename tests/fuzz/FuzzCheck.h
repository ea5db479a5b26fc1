#pragma once
// What every fuzz target shares: a broken promise of a reader is an abort
// with the reason (libFuzzer and the regression replay both stop there and
// keep the input), and the log is silenced, since refused inputs log errors
// by design and printing them would slow fuzzing to a crawl.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace fuzz {

/// Aborts with `what` unless `holds`.
inline void require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", what.c_str());
  std::abort();
}

/// Turns the console log off, once per process.
inline void quietLog() {
  static const bool done = [] {
    core::Log::setConsoleLevel(core::LogLevel::Off);
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
