#pragma once
// The UI value tween: a number going from one value to another over a
// duration with an ease, calling back on every step and at the end. It
// runs on game time (it stands still at time scale 0) unless told to
// ignore the time scale. A duration of 0 completes at the next tick.
//
//   gui::UITween::to(1, 0, 1.0f).setEase(gui::Ease::InExpo)
//       .onUpdate([&](float v) { toast.setAlpha(v); })
//       .onComplete([&] { ... });
//
// The runtime owns the tween and frees it after the tick in which it is
// done; hold a core::WeakRef<UITween> to refer to it later.

#include <functional>
#include <memory>

#include "platform/core/Object.h"

namespace gui {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InExpo, OutExpo };

float applyEase(Ease ease, float t);   // t in 0..1

class UITween : public core::Object {
 public:
  /// A tween started now, counted from the next tick.
  static UITween& to(float from, float to, float duration);

  UITween& setEase(Ease ease);
  UITween& setTarget(const core::Object* target);      // killed, silently, once the target is gone or disposed
  UITween& setIgnoreTimeScale(bool ignore);
  UITween& onUpdate(std::function<void(float)> callback);
  UITween& onComplete(std::function<void()> callback);
  void kill(bool complete = false);                    // ends it; the completion only when asked

  float value() const { return m_value; }
  bool isDone() const { return m_done; }

  void advance(float scaledDelta, float unscaledDelta);   // called by the UI runtime every frame

  UITween(float from, float to, float duration) : m_from(from), m_to(to), m_duration(duration), m_value(from) {}

 private:
  void finish(bool callComplete);

  float m_from, m_to, m_duration;
  float m_value;
  float m_elapsed = 0;
  Ease m_ease = Ease::Linear;
  bool m_ignoreTimeScale = false;
  bool m_done = false;
  bool m_hasTarget = false;
  core::WeakRef<core::Object> m_target;
  std::function<void(float)> m_onUpdate;
  std::function<void()> m_onComplete;
};

}  // namespace gui
