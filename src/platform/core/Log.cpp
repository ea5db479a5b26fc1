/*
 * Sends each line, under one registry lock, to stderr if its level passes the threshold and then
 * to the sinks in the order they were added. LogCapture is such a sink: it registers itself on
 * construction, stores copies of the lines under its own mutex, and unregisters on destruction.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <iostream>

namespace core {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
  Log::SinkId nextId = 1;
  LogLevel consoleLevel = LogLevel::Info;
};

// Built on first use, so logging also works from the initialisers of other statics.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view text) {
  auto& r = registry();
  // Sinks run under the lock so that lines from several threads never interleave.
  std::lock_guard lock(r.mutex);
  // The threshold applies to stderr alone; sinks get every level. At Warning (2), Info (1) is left
  // out and Error (3) is printed, while Off (4) lies above all four helper levels.
  if (level >= r.consoleLevel) {
    std::cerr << '[' << levelName(level) << "] " << text << '\n';
  }
  // The lock is held and is not recursive, so a sink must not write to the log or add or remove
  // sinks.
  for (auto& [id, sink] : r.sinks) sink(level, text);
}

void Log::debug(std::string_view text) { write(LogLevel::Debug, text); }
void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

Log::SinkId Log::addSink(Sink sink) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  SinkId id = r.nextId++;
  r.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::removeSink(SinkId id) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // write() calls sinks under this same lock, so once this returns the sink is neither running nor
  // called again.
  std::erase_if(r.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::setConsoleLevel(LogLevel level) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.consoleLevel = level;
}

LogLevel Log::consoleLevel() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.consoleLevel;
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the capture must stay at its address until it is removed. The text
  // is copied because the view need not outlive the call.
  m_id = Log::addSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back({level, std::string(text)});
  });
}

// Removal comes before the members are destroyed, so no other thread can still be adding to
// m_lines.
LogCapture::~LogCapture() { Log::removeSink(m_id); }

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(m_mutex);
  return m_lines;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> out;
  for (const auto& l : m_lines)
    if (l.level == level) out.push_back(l.text);
  return out;
}

// Takes no lock of its own: count() locks m_mutex, which cannot be locked twice by one thread.
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

std::size_t LogCapture::count(std::string_view text) const {
  std::lock_guard lock(m_mutex);
  return static_cast<std::size_t>(
      std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text == text; }));
}

// An empty `part` matches any line, so the result is then false only when nothing has been
// captured.
bool LogCapture::containsPart(std::string_view part) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_lines.begin(), m_lines.end(),
                     [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

void LogCapture::clear() {
  std::lock_guard lock(m_mutex);
  m_lines.clear();
}

}  // namespace core
