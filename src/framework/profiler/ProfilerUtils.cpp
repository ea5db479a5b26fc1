#include "framework/profiler/ProfilerUtils.h"

#include "platform/core/Format.h"
#include "platform/core/Statics.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/DateFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/WallClock.h"

namespace {

core::WeakRef<engine::SceneObject> s_holder;
bool s_resetRegistered = false;

}  // namespace

engine::SceneObject& ProfilerUtils::holder() {
  core::registerResetOnce(s_resetRegistered, [] { s_holder.reset(); });
  if (engine::SceneObject* existing = s_holder.get()) return *existing;
  engine::SceneObject& made = engine::Engine::current().createObject(kObjectName);
  made.setSurvivesSceneLoads(true);
  s_holder = &made;
  return made;
}

void ProfilerUtils::BeginRecord() {
  engine::SceneObject& object = holder();
  InternalBehaviour* running = object.getComponent<InternalBehaviour>();
  if (running && !running->isDestroying()) return;
  object.addComponent<InternalBehaviour>();
}

std::string ProfilerUtils::logFileFor(const std::string& persistentDataPath, const std::string& stamp) {
  std::string path = persistentDataPath;
  path += "/profiler_";
  path += stamp;
  path += ".log";
  return path;
}

void ProfilerUtils::InternalBehaviour::onGUI(DevGui& gui) {
  gui.label({0, 0, 0, 0}, core::format("<size=50>{0}</size>", m_DebugInfo));
}

void ProfilerUtils::InternalBehaviour::onStart() { startRoutine(record()); }

void ProfilerUtils::InternalBehaviour::onDestroy() {
  if (m_writing) engine::Profiler::setLogToFile(false);
}

engine::Routine ProfilerUtils::InternalBehaviour::record() {
  // "hh" is the 12-hour clock: a recording at 15:04 and one at 03:04 share a name stem.
  m_logPath = logFileFor(engine::AppEnvironment::persistentDataPath(),
                         engine::formatDateTime(engine::WallClock::localNow(), "yyyyMMddhhmmss"));
  engine::Profiler::setLogFile(m_logPath);
  engine::Profiler::setEnabled(true);
  engine::Profiler::setLogToFile(true);
  m_writing = engine::Profiler::logToFile();
  for (int n = 5; n >= 1; --n) {
    m_DebugInfo = core::format("<color=red>{0}s后结束保存Profiler日志</color>", n);
    co_await engine::waitSeconds(1);
  }
  engine::Profiler::setLogToFile(false);
  m_writing = false;
  m_DebugInfo = core::format("保存完毕:{0}", m_logPath);
  co_await engine::waitSeconds(10);
  engine().destroy(*this);
}
