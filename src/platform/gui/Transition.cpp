/*
 * Turns per-frame time steps into a played timeline. Starting a play resets the clock and lists
 * the object with the UI runtime; each tick then moves the clock, runs the hooks whose labels it
 * has reached in time order, and ends the play once its rounds are over. Callbacks may pause, stop
 * or replay the same object, so state is settled before they run and a play number shows whether
 * the play is still the same one.
 */
#include "platform/gui/Transition.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRuntime.h"

namespace gui {

namespace {
constexpr float kNever = std::numeric_limits<float>::infinity();
}

Transition::Transition(UIComponent& owner, std::string name, float duration, std::map<std::string, float> labels)
    : m_owner(owner), m_name(std::move(name)), m_duration(duration), m_labels(std::move(labels)) {}

float Transition::labelTime(const std::string& label) const {
  auto it = m_labels.find(label);
  return it == m_labels.end() ? -1.0f : it->second;
}

void Transition::play(std::function<void()> onComplete, int times, float delay) {
  start(std::move(onComplete), times, delay, false);
}

void Transition::playReverse(std::function<void()> onComplete, int times, float delay) {
  start(std::move(onComplete), times, delay, true);
}

void Transition::start(std::function<void()> onComplete, int times, float delay, bool reversed) {
  if (m_owner.isDisposed()) return;
  m_reversed = reversed;
  // A transition played again drops the callback of the earlier play.
  m_onComplete = std::move(onComplete);
  // Zero rounds count as one; any negative count loops until stopped.
  m_times = times == 0 ? 1 : times;
  m_delay = delay < 0 ? 0 : delay;
  m_elapsed = 0;
  m_hookedUntil = -1;
  m_paused = false;
  ++m_playId;
  m_playing = true;
  UIRuntime::instance().startTicking(*this);
}

void Transition::stop(bool callComplete) {
  if (!m_playing) return;
  m_playing = false;
  m_paused = false;
  auto callback = std::move(m_onComplete);
  m_onComplete = nullptr;
  if (callComplete && callback) callback();
}

bool Transition::setHook(const std::string& label, std::function<void()> callback) {
  if (!m_labels.count(label)) return false;
  if (callback)
    m_hooks[label] = std::move(callback);
  else
    m_hooks.erase(label);
  return true;
}

void Transition::setPaused(bool paused) { m_paused = paused && m_playing; }

float Transition::nextPass(float label, float after) const {
  const float within = m_reversed ? m_duration - label : label;
  // Without length there are no rounds to divide by, so the label is passed once whatever the
  // count.
  if (m_duration <= 0) {
    const float at = m_delay + within;
    return at > after ? at : kNever;
  }
  // With delay 1, duration 2 and label 0.5, after = 1.5 gives round 1 and time 3.5; after = -1
  // gives round -1, raised to 0, and time 1.5.
  float round = std::floor((after - m_delay - within) / m_duration) + 1;
  if (round < 0) round = 0;
  float at = m_delay + round * m_duration + within;
  if (at <= after) at = m_delay + ++round * m_duration + within;   // rounding of the floor
  if (m_times >= 0 && round >= static_cast<float>(m_times)) return kNever;
  return at;
}

bool Transition::runHooks(float now) {
  const unsigned playId = m_playId;
  while (!m_hooks.empty()) {
    float first = kNever;
    for (const auto& [label, hook] : m_hooks) first = std::min(first, nextPass(m_labels.at(label), m_hookedUntil));
    if (first > now) break;
    // Names are collected first because a hook may add or remove hooks, which would upset a loop
    // over the map.
    std::vector<std::string> due;
    for (const auto& [label, hook] : m_hooks)
      if (nextPass(m_labels.at(label), m_hookedUntil) == first) due.push_back(label);
    // Marked as passed before the hooks run, so resuming after a pause here does not call them
    // again.
    m_hookedUntil = first;
    m_elapsed = first;
    for (const std::string& label : due) {
      auto it = m_hooks.find(label);   // an earlier hook may have removed it
      if (it == m_hooks.end()) continue;
      auto hook = it->second;          // a copy: the hook may replace itself
      hook();
      if (m_playId != playId || !m_playing) return false;
    }
    if (m_paused) return false;
    m_elapsed = now;
  }
  m_hookedUntil = now;
  return true;
}

void Transition::advance(float deltaTime) {
  if (!m_playing || m_paused) return;
  m_elapsed += deltaTime * m_timeScale;
  if (!m_hooks.empty() && m_elapsed > m_hookedUntil && !runHooks(m_elapsed)) return;
  if (m_times < 0) return;
  if (m_elapsed >= m_delay + m_duration * static_cast<float>(m_times)) {
    // Cleared before the callback, so a play started inside it is not switched off afterwards.
    m_playing = false;
    auto callback = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (callback) callback();
  }
}

}  // namespace gui
