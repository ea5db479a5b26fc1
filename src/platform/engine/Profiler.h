#pragma once
// A small frame profiler. While it is enabled and its log output is on,
// every frame of the current engine appends one sample line to the log
// file, after the scene's deferred destruction:
//   frame <n> time <game s> dt <ms> real <s> objects <live objects>
// Switching the output on opens the file anew (truncating it); switching
// it off, disabling the profiler or a reset of the statics closes it.
// Main thread only.

#include <string>

namespace engine {

class Profiler {
 public:
  /// The file the samples go to; takes effect the next time the output is switched on.
  static void setLogFile(std::string path);
  static const std::string& logFile();
  /// Turns sampling on or off; off also stops the log output.
  static void setEnabled(bool enabled);
  static bool enabled();
  /// Starts (truncating the log file) or stops writing samples. Starting
  /// without a log file, or when the file cannot be opened, logs an error
  /// and leaves the output off.
  static void setLogToFile(bool on);
  static bool logToFile();
  /// Samples written since the output was last switched on.
  static int samplesWritten();
};

}  // namespace engine
