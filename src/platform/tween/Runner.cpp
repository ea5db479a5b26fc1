#include "platform/tween/Runner.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace tween {

namespace {
Runner* g_runner = nullptr;
}

Runner* Runner::instance() {
  if (g_runner) return g_runner;
  if (!engine::Engine::exists()) return nullptr;
  g_runner = new Runner();
  core::Statics::onReset([] {
    delete g_runner;
    g_runner = nullptr;
  });
  return g_runner;
}

Runner::Runner() { engine::Engine::current().addFrameService(*this); }

Runner::~Runner() {
  if (engine::Engine::exists()) engine::Engine::current().removeFrameService(*this);
}

void Runner::add(TweenPtr tween) {
  if (tween) m_tweens.push_back(std::move(tween));
}

std::size_t Runner::activeCount() const {
  std::size_t count = 0;
  for (const auto& t : m_tweens)
    if (!t->m_nested && t->isActive()) ++count;
  return count;
}

int Runner::killAll(const engine::Transform& transform, bool complete) {
  int count = 0;
  // Indices, not iterators: a completion callback may start new tweens.
  for (std::size_t i = 0; i < m_tweens.size(); ++i) {
    TweenPtr t = m_tweens[i];
    if (t->m_nested || !t->isActive() || !t->targets(transform)) continue;
    t->kill(complete);
    ++count;
  }
  return count;
}

void Runner::stepOne(Tween& tween, double delta) {
  try {
    tween.step(delta);
  } catch (const std::exception& e) {
    std::string line = "[Tween] a tween's callback failed: ";
    line += e.what();
    core::Log::error(line);
    if (tween.isActive()) tween.kill();
  } catch (...) {
    core::Log::error("[Tween] a tween's callback failed: unknown error");
    if (tween.isActive()) tween.kill();
  }
}

void Runner::tick() {
  if (m_tweens.empty()) return;
  const double delta = engine::Time::deltaTime();
  // Tweens started by callbacks during this pass land after `count` and
  // wait for the next update; killed ones are only marked and go below.
  const std::size_t count = m_tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenPtr t = m_tweens[i];   // a copy: callbacks may grow the list
    if (t->m_nested || !t->isActive()) continue;
    stepOne(*t, delta);
  }
  std::erase_if(m_tweens, [](const TweenPtr& t) { return t->m_nested || !t->isActive(); });
}

}  // namespace tween
