#pragma once
// A named animation of a component, as authored in its package: a
// duration and named labels (times within it). Only timing is modelled:
// play() runs it forwards, playReverse() backwards, for `times` rounds
// (-1: until stopped) after `delay` seconds, and then calls the completion
// callback. Transitions run on game time: they stand still at time scale 0
// and while paused. A duration of 0 completes at the next tick.
//
// A hook on a label is called each time the play passes the label's time,
// once per round (a backwards play passes it at duration - label). The
// transition stands at the label while its hook runs, so a hook that
// pauses it holds it exactly there:
//
//   t0.play([&] { panel.removeFromParent(); });
//   t0.setHook("stop", [&] { t0.setPaused(holding); });

#include <functional>
#include <map>
#include <string>

namespace gui {

class UIComponent;

class Transition {
 public:
  Transition(UIComponent& owner, std::string name, float duration, std::map<std::string, float> labels);

  const std::string& name() const { return m_name; }
  UIComponent& owner() const { return m_owner; }
  float duration() const { return m_duration; }
  float labelTime(const std::string& label) const;   // -1 when there is no such label
  const std::map<std::string, float>& labels() const { return m_labels; }

  void play(std::function<void()> onComplete = nullptr, int times = 1, float delay = 0);
  void playReverse(std::function<void()> onComplete = nullptr, int times = 1, float delay = 0);
  bool reversed() const { return m_reversed; }         // the current or last play ran backwards
  void stop(bool callComplete = false);              // no-op when not playing
  bool playing() const { return m_playing; }         // true while paused too
  float timeScale() const { return m_timeScale; }
  void setTimeScale(float scale) { m_timeScale = scale; }
  float elapsed() const { return m_elapsed; }        // seconds since play, delay included

  /// Calls `callback` whenever a play passes `label`; it stays across plays,
  /// nullptr removes it. False, and nothing kept, when there is no such label.
  bool setHook(const std::string& label, std::function<void()> callback);
  void setPaused(bool paused);                       // only while playing; a new play or a stop resumes
  bool paused() const { return m_paused; }
  void setRedrawEveryFrame(bool redraw) { m_redrawEveryFrame = redraw; }   // kept only: every frame is drawn anyway
  bool redrawEveryFrame() const { return m_redrawEveryFrame; }

  void advance(float deltaTime);                     // called by the UI runtime every frame

 private:
  void start(std::function<void()> onComplete, int times, float delay, bool reversed);
  float nextPass(float label, float after) const;    // the first time after `after` at which play is at the label
  bool runHooks(float now);                          // false when a hook paused, stopped or replayed it

  UIComponent& m_owner;
  std::string m_name;
  float m_duration;
  std::map<std::string, float> m_labels;
  std::map<std::string, std::function<void()>> m_hooks;
  std::function<void()> m_onComplete;
  bool m_playing = false;
  bool m_reversed = false;
  bool m_paused = false;
  bool m_redrawEveryFrame = false;
  int m_times = 1;
  float m_delay = 0;
  float m_elapsed = 0;
  float m_hookedUntil = -1;   // hooks of labels passed up to this time have run (-1: none yet)
  float m_timeScale = 1;
  unsigned m_playId = 0;
  // Whether the UI runtime lists this transition for ticking: a play, a
  // stop and play, or a replay from the completion callback reuse the one
  // entry, so the transition advances once per frame whatever happened.
  bool m_listed = false;
  friend class UIRuntime;
};

}  // namespace gui
