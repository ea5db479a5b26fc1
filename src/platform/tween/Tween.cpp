#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tween/Runner.h"

namespace tween {

namespace {
// A sum of frame deltas lands a hair short of a whole duration: 60 steps of
// 1/30 s must end a 2 s tween on the 60th step.
constexpr double kEndSlack = 1e-9;
}  // namespace

float evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine: return std::sin(t * pi / 2.0f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * pi));
    case Ease::OutBack: {
      constexpr float s = 1.70158f;
      float u = t - 1.0f;
      return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
  }
  return t;
}

Tween::Tween(double duration) : m_duration(std::max(0.0, duration)) {}

Tween& Tween::setEase(Ease ease) {
  m_ease = ease;
  return *this;
}

Tween& Tween::setDelay(double seconds) {
  m_delay = std::max(0.0, seconds);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  m_onComplete = std::move(callback);
  return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
  m_onUpdate = std::move(callback);
  return *this;
}

bool Tween::targets(const engine::Transform&) const { return false; }

bool Tween::isActive() const { return !m_complete && !m_killed; }
bool Tween::isPlaying() const { return isActive() && !m_paused; }
bool Tween::isComplete() const { return m_complete; }

void Tween::pause() { m_paused = true; }
void Tween::play() { m_paused = false; }

void Tween::kill(bool complete) {
  if (!isActive()) return;
  if (!complete || !targetAlive()) {
    end();
    return;
  }
  m_delayElapsed = m_delay;
  m_elapsed = m_duration;
  bool first = !m_started;
  m_started = true;
  apply(evaluate(m_ease, 1.0f), first);
  if (isActive()) finish();
}

void Tween::end() {
  m_killed = true;
  m_onComplete = nullptr;
  m_onUpdate = nullptr;
  onKilled();
}

void Tween::finish() {
  m_complete = true;
  m_onUpdate = nullptr;
  // Moved out first: the callback may drop the last handle to this tween's
  // owner, or start another tween.
  auto callback = std::move(m_onComplete);
  m_onComplete = nullptr;
  if (callback) callback();
}

void Tween::runUpdateCallback() {
  if (!m_onUpdate) return;
  // Held here while it runs, so that it may kill this tween (which drops
  // the callbacks) or set a new one.
  auto callback = std::move(m_onUpdate);
  m_onUpdate = nullptr;
  callback();
  if (isActive() && !m_onUpdate) m_onUpdate = std::move(callback);
}

void Tween::step(double deltaSeconds) {
  if (!isActive() || m_paused) return;
  if (!targetAlive()) {
    end();
    return;
  }
  double delta = std::max(0.0, deltaSeconds);
  if (m_delayElapsed < m_delay) {
    m_delayElapsed += delta;
    if (m_delayElapsed < m_delay - kEndSlack) return;
    delta = std::max(0.0, m_delayElapsed - m_delay);
    m_delayElapsed = m_delay;
  }
  m_elapsed = std::min(m_duration, m_elapsed + delta);
  bool atEnd = m_elapsed >= m_duration - kEndSlack;
  if (atEnd) m_elapsed = m_duration;
  float fraction = atEnd ? 1.0f : static_cast<float>(m_elapsed / m_duration);
  bool first = !m_started;
  m_started = true;
  apply(evaluate(m_ease, fraction), first);
  if (!isActive()) return;   // the value's write ended it (a sequence's callback)
  runUpdateCallback();
  if (atEnd && isActive()) finish();
}

std::size_t activeCount() {
  Runner* runner = Runner::instance();
  return runner ? runner->activeCount() : 0;
}

int killAll(engine::Transform& transform, bool complete) {
  Runner* runner = Runner::instance();
  return runner ? runner->killAll(transform, complete) : 0;
}

}  // namespace tween
