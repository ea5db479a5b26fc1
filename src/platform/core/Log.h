#pragma once
// One process-wide logger with levels and any number of sinks. The default
// console sink writes to stderr; tests attach a LogCapture to assert the
// exact lines the game writes. Safe to call from any thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// Name of a level as printed by the console sink ("info", "error", ...).
std::string_view levelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  using SinkId = std::size_t;

  static void write(LogLevel level, std::string_view text);   // sends one line to every sink
  static void debug(std::string_view text);
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);

  static SinkId addSink(Sink sink);                           // returns an id for removeSink
  static void removeSink(SinkId id);
  static void setConsoleLevel(LogLevel level);                // lines below it skip stderr
  static LogLevel consoleLevel();
};

/// Collects every line written while it lives. Not copyable.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;                                 // in order of writing
  std::vector<std::string> texts(LogLevel level) const;            // texts of one level
  bool contains(std::string_view text) const;                      // some line equals text
  std::size_t count(std::string_view text) const;                  // lines equal to text
  bool containsPart(std::string_view part) const;                  // some line contains part
  void clear();

 private:
  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
  Log::SinkId m_id;
};

}  // namespace core
