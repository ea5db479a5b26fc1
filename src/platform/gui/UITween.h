#pragma once
// The UI value tween: a number or a 2D point going from one value to
// another over a duration with an ease, calling back on every step and at
// the end. It runs on game time (it stands still at time scale 0) unless
// told to ignore the time scale, and calls back only in ticks in which its
// time moved on: a paused tween or one at time scale 0 stays silent. A
// duration of 0 completes at the first tick in which time moves on.
//
//   gui::UITween::to(1, 0, 1.0f).setEase(gui::Ease::InExpo)
//       .onUpdate([&](float v) { toast.setAlpha(v); })
//       .onComplete([&] { ... });
//   gui::UITween::to(glm::vec2(1480, 300), glm::vec2(-600, 300), 8.7f)
//       .onUpdate([&](glm::vec2 p) { mascot.setXY(p.x, p.y); });
//
// The runtime owns the tween and frees it after the tick in which it is
// done; hold a core::WeakRef<UITween> to refer to it later.

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Object.h"

namespace gui {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InExpo, OutExpo, OutSine, InOutSine };

float applyEase(Ease ease, float t);   // t in 0..1

class UITween : public core::Object {
 public:
  /// A tween of a number started now, counted from the next tick.
  static UITween& to(float from, float to, float duration);
  /// A tween of a 2D point (a position, a size) started now, counted from the next tick.
  static UITween& to(glm::vec2 from, glm::vec2 to, float duration);

  UITween& setEase(Ease ease);
  UITween& setTarget(const core::Object* target);      // killed, silently, once the target is gone or disposed
  UITween& setIgnoreTimeScale(bool ignore);
  UITween& onUpdate(std::function<void(float)> callback);       // the number (a point tween: its x)
  UITween& onUpdate(std::function<void(glm::vec2)> callback);   // the point (a number tween: (value, 0))
  UITween& onComplete(std::function<void()> callback);
  void kill(bool complete = false);                    // ends it; the completion only when asked

  void setPaused(bool paused);                         // a paused tween keeps its elapsed time until resumed
  bool paused() const { return m_paused; }
  float value() const { return m_value.x; }            // the number (a point tween: its x)
  glm::vec2 point() const { return m_value; }
  float elapsed() const { return m_elapsed; }          // seconds of its own time run so far
  float duration() const { return m_duration; }
  bool isDone() const { return m_done; }

  void advance(float scaledDelta, float unscaledDelta);   // called by the UI runtime every frame

  UITween(glm::vec2 from, glm::vec2 to, float duration) : m_from(from), m_to(to), m_duration(duration), m_value(from) {}

 private:
  void finish(bool callComplete);
  void notifyUpdate();

  glm::vec2 m_from, m_to;
  float m_duration;
  glm::vec2 m_value;
  float m_elapsed = 0;
  Ease m_ease = Ease::Linear;
  bool m_ignoreTimeScale = false;
  bool m_paused = false;
  bool m_done = false;
  bool m_hasTarget = false;
  core::WeakRef<core::Object> m_target;
  std::function<void(float)> m_onUpdate;
  std::function<void(glm::vec2)> m_onUpdatePoint;
  std::function<void()> m_onComplete;
};

}  // namespace gui
