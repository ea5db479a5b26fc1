#include "platform/gui/Transition.h"

#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRuntime.h"

namespace gui {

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
  m_times = times == 0 ? 1 : times;
  m_delay = delay < 0 ? 0 : delay;
  m_elapsed = 0;
  ++m_playId;
  m_playing = true;
  UIRuntime::instance().startTicking(*this);
}

void Transition::stop(bool callComplete) {
  if (!m_playing) return;
  m_playing = false;
  auto callback = std::move(m_onComplete);
  m_onComplete = nullptr;
  if (callComplete && callback) callback();
}

void Transition::advance(float deltaTime) {
  if (!m_playing) return;
  m_elapsed += deltaTime * m_timeScale;
  if (m_times < 0) return;
  if (m_elapsed >= m_delay + m_duration * static_cast<float>(m_times)) {
    m_playing = false;
    auto callback = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (callback) callback();
  }
}

}  // namespace gui
