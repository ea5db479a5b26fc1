/*
 * Turns timer ticks into probes and their outcomes into reports. Each tick starts a check routine,
 * which replaces the probe, waits for it frame by frame and passes the outcome to judge, where
 * isLock and count hold the state. The object must be owned by a shared_ptr before start is
 * called: otherwise weak_from_this is empty and no tick probes.
 */
#include "server/net/PingNet.h"

#include <utility>

#include "framework/routine/RoutineProvide.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "server/net/PingSettings.h"

PingNet::PingNet(std::string ip, std::function<void(int)> onConnect)
    : onConnect(std::move(onConnect)), ip(std::move(ip)) {}

PingNet::~PingNet() {
  Timer::Cancel(timer);
  if (ping) ping->release();
}

void PingNet::start() {
  const auto port = PingSettings::Port("PingNet");
  if (!port) return;
  m_port = *port;
  Timer::Cancel(timer);
  std::weak_ptr<PingNet> weak = weak_from_this();
  timer = Timer::Register(Period, [weak] {
    if (auto self = weak.lock()) self->onTimer();
  }, true);
}

void PingNet::stop() { Timer::Cancel(timer); }

void PingNet::onTimer() { RoutineProvide::Instance().startRoutine(check(weak_from_this())); }

engine::Routine PingNet::check(std::weak_ptr<PingNet> weak) {
  std::shared_ptr<net::PingProbe> probe;
  {
    // The strong reference ends with this block: kept across the waits below, it would hold the
    // PingNet alive after its owner let go.
    auto self = weak.lock();
    if (!self) co_return;
    if (self->ping) self->ping->release();
    self->ping = net::PingProbe::Start(self->ip, self->m_port);
    probe = self->ping;
  }
  const double started = engine::Time::time();
  co_await engine::nextFrame();
  while (!probe->isDone() && engine::Time::time() - started < JudgeAfter) co_await engine::nextFrame();
  auto self = weak.lock();
  if (!self || self->ping != probe) co_return;   // gone, or a newer probe has taken over
  self->judge(probe->isDone());
}

// Four misses in a row on a new watcher report 1, 1, 1 and then 2, when count reaches 4 and so
// passes LostAfter.
void PingNet::judge(bool answered) {
  count = answered ? 0 : count + 1;
  core::Log::info(answered ? "[PingNet] True" : "[PingNet] False");
  if (answered) {
    if (isLock == -2 || isLock == -3) isLock = 0;
  } else if (count > LostAfter && isLock != -2) {
    // Lost for longer than three probes: said once, then quiet until an answer.
    isLock = -2;
    count = 0;
    if (onConnect) onConnect(2);
    return;
  } else if (isLock == -1 || isLock == -3) {
    isLock = 1;
  }
  if (isLock == 0 || isLock == 1) {
    const int report = isLock;
    isLock = -1;
    if (onConnect) onConnect(report);
  }
}
