#include "platform/gui/UITween.h"

#include <cmath>

#include "platform/gui/UIObject.h"
#include "platform/gui/UIRuntime.h"

namespace gui {

float applyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InExpo: return t <= 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1 ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
  }
  return t;
}

UITween& UITween::to(float from, float to, float duration) { return UIRuntime::instance().startTween(from, to, duration); }

UITween& UITween::setEase(Ease ease) {
  m_ease = ease;
  return *this;
}

UITween& UITween::setTarget(const core::Object* target) {
  m_target = core::WeakRef<core::Object>(target);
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

UITween& UITween::onComplete(std::function<void()> callback) {
  m_onComplete = std::move(callback);
  return *this;
}

void UITween::kill(bool complete) {
  if (m_done) return;
  if (complete) {
    m_value = m_to;
    if (m_onUpdate) m_onUpdate(m_value);
  }
  finish(complete);
}

void UITween::finish(bool callComplete) {
  m_done = true;
  auto callback = std::move(m_onComplete);
  m_onComplete = nullptr;
  m_onUpdate = nullptr;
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
  m_elapsed += m_ignoreTimeScale ? unscaledDelta : scaledDelta;
  float t = m_duration <= 0 ? 1.0f : std::min(1.0f, m_elapsed / m_duration);
  m_value = m_from + (m_to - m_from) * applyEase(m_ease, t);
  if (m_onUpdate) m_onUpdate(m_value);
  if (t >= 1.0f) {
    m_value = m_to;
    finish(true);
  }
}

}  // namespace gui
