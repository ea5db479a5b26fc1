/*
 * Eases a value from its start to its end and hands it to callbacks. Both to() calls create the
 * tween through UIRuntime, and the setters return it so calls can be chained. After that advance()
 * moves the time, computes the value and reports it through notifyUpdate(), while completed,
 * killed and orphaned tweens all end in finish(). A callback may kill its own tween, so m_done is
 * looked at again between callbacks.
 */
#include "platform/gui/UITween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gui/UIObject.h"
#include "platform/gui/UIRuntime.h"

namespace gui {

float applyEase(Ease ease, float t) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    // The power alone would start at 2^-10, about 0.001, so the guard pins the start to exactly 0.
    case Ease::InExpo: return t <= 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1 ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * pi));
  }
  return t;
}

UITween& UITween::to(float from, float to, float duration) {
  return UIRuntime::instance().startTween(glm::vec2(from, 0), glm::vec2(to, 0), duration);
}

UITween& UITween::to(glm::vec2 from, glm::vec2 to, float duration) {
  return UIRuntime::instance().startTween(from, to, duration);
}

UITween& UITween::setEase(Ease ease) {
  m_ease = ease;
  return *this;
}

UITween& UITween::setTarget(const core::Object* target) {
  m_target = core::WeakRef<core::Object>(target);
  // Tells a tween that never had a target from one whose target is gone, since m_target gives null
  // for both.
  m_hasTarget = target != nullptr;
  return *this;
}

UITween& UITween::setIgnoreTimeScale(bool ignore) {
  m_ignoreTimeScale = ignore;
  return *this;
}

UITween& UITween::onUpdate(std::function<void(float)> callback) {
  m_onUpdate = std::move(callback);
  return *this;
}

UITween& UITween::onUpdate(std::function<void(glm::vec2)> callback) {
  m_onUpdatePoint = std::move(callback);
  return *this;
}

UITween& UITween::onComplete(std::function<void()> callback) {
  m_onComplete = std::move(callback);
  return *this;
}

void UITween::setPaused(bool paused) { m_paused = paused; }

void UITween::kill(bool complete) {
  if (m_done) return;
  if (complete) {
    m_value = m_to;
    notifyUpdate();
  }
  finish(complete);
}

void UITween::notifyUpdate() {
  // Copies: a callback may replace the callbacks or kill this tween.
  if (m_onUpdate) {
    auto callback = m_onUpdate;
    callback(m_value.x);
  }
  if (m_onUpdatePoint && !m_done) {
    auto callback = m_onUpdatePoint;
    callback(m_value);
  }
}

void UITween::finish(bool callComplete) {
  // Set before the completion runs, so a kill() from inside it returns at once.
  m_done = true;
  auto callback = std::move(m_onComplete);
  m_onComplete = nullptr;
  m_onUpdate = nullptr;
  m_onUpdatePoint = nullptr;
  if (callComplete && callback) callback();
}

void UITween::advance(float scaledDelta, float unscaledDelta) {
  if (m_done) return;
  if (m_hasTarget) {
    const core::Object* target = m_target.get();
    auto* ui = dynamic_cast<const UIObject*>(target);
    if (!target || (ui && ui->isDisposed())) {
      finish(false);
      return;
    }
  }
  // Callers move objects from the update: a tick without time moving on
  // must leave them where they are, even for a tween that just began.
  const float delta = m_ignoreTimeScale ? unscaledDelta : scaledDelta;
  if (m_paused || delta <= 0) return;
  m_elapsed += delta;
  // With a duration of 2 and 0.5 elapsed, t is 0.25; a frame that overshoots the end is held at 1.
  float t = m_duration <= 0 ? 1.0f : std::min(1.0f, m_elapsed / m_duration);
  if (t >= 1.0f) {
    m_value = m_to;
  } else {
    m_value = m_from + (m_to - m_from) * applyEase(m_ease, t);
  }
  notifyUpdate();
  if (t >= 1.0f && !m_done) finish(true);
}

}  // namespace gui
