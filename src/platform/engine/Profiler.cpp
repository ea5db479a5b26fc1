/*
 * Writes per-frame timing samples through one process-wide state object that joins the current
 * engine as a frame service while output is on. The static setters act on that object, so the path
 * and the enabled flag must be set before output is switched on. The engine's frame hook then
 * appends and counts lines until the output stops.
 */
#include "platform/engine/Profiler.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameService.h"

namespace engine {

namespace {

/// The sampling state: one per process, registered with one engine at a time.
class ProfilerState : public FrameService {
 public:
  std::string logFile;
  bool enabled = false;
  int samples = 0;

  bool writing() const { return m_out.is_open(); }

  bool start() {
    // Leaves the former engine and closes the former file first, so a restart never registers the
    // service twice.
    stop();
    m_out.open(logFile, std::ios::out | std::ios::trunc);
    if (!m_out) {
      std::string line = "[Profiler] cannot write the log file ";
      line += logFile;
      core::Log::error(line);
      m_out = std::ofstream();
      return false;
    }
    // Zeroed only once the file is open; a failed start keeps the earlier count, and so does
    // stop().
    samples = 0;
    m_engine = &Engine::current();
    m_engine->addFrameService(*this);
    return true;
  }

  void stop() {
    // The engine may be gone already (shut down while sampling): only a live one is told.
    if (m_engine && Engine::exists() && &Engine::current() == m_engine) m_engine->removeFrameService(*this);
    m_engine = nullptr;
    if (m_out.is_open()) m_out.close();
  }

  void endOfFrame() override {
    if (!m_out.is_open()) return;
    const Clock& clock = m_engine->clock();
    char line[160];
    // Game times are in seconds and dt in milliseconds: a deltaTime of 0.02 prints as 20.000.
    // snprintf cuts a line that outgrows the buffer.
    std::snprintf(line, sizeof line, "frame %d time %.4f dt %.3f real %.4f objects %zu\n", clock.frameCount, clock.time,
                  clock.deltaTime * 1000.0, m_engine->realtimeSinceStartup(), m_engine->objectCount());
    m_out << line;
    m_out.flush();   // a crash keeps the samples up to the last frame
    ++samples;
  }

 private:
  std::ofstream m_out;
  Engine* m_engine = nullptr;
};

bool s_resetRegistered = false;

ProfilerState& state() {
  static ProfilerState s;
  core::registerResetOnce(s_resetRegistered, [] {
    s.stop();
    s.logFile.clear();
    s.enabled = false;
    s.samples = 0;
  });
  return s;
}

}  // namespace

void Profiler::setLogFile(std::string path) { state().logFile = std::move(path); }
const std::string& Profiler::logFile() { return state().logFile; }

void Profiler::setEnabled(bool enabled) {
  ProfilerState& s = state();
  s.enabled = enabled;
  // Enabling again does not resume the output; setLogToFile(true) must be called anew.
  if (!enabled) s.stop();
}
bool Profiler::enabled() { return state().enabled; }

void Profiler::setLogToFile(bool on) {
  ProfilerState& s = state();
  if (!on) {
    s.stop();
    return;
  }
  if (!s.enabled) {
    core::Log::warning("[Profiler] log output asked for while the profiler is disabled");
    return;
  }
  if (s.logFile.empty()) {
    core::Log::error("[Profiler] no log file set");
    return;
  }
  s.start();
}
bool Profiler::logToFile() { return state().writing(); }
int Profiler::samplesWritten() { return state().samples; }

}  // namespace engine
