#pragma once
// A named animation of a component, as authored in its package: a
// duration and named labels (times within it). Only timing is modelled:
// play() runs it forwards, playReverse() backwards, for `times` rounds
// (-1: until stopped) after `delay` seconds, and then calls the completion
// callback. Transitions run on game
// time: they stand still at time scale 0. A duration of 0 completes at the
// next tick.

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
  bool playing() const { return m_playing; }
  float timeScale() const { return m_timeScale; }
  void setTimeScale(float scale) { m_timeScale = scale; }
  float elapsed() const { return m_elapsed; }        // seconds since play, delay included

  void advance(float deltaTime);                     // called by the UI runtime every frame

 private:
  void start(std::function<void()> onComplete, int times, float delay, bool reversed);
  UIComponent& m_owner;
  std::string m_name;
  float m_duration;
  std::map<std::string, float> m_labels;
  std::function<void()> m_onComplete;
  bool m_playing = false;
  bool m_reversed = false;
  int m_times = 1;
  float m_delay = 0;
  float m_elapsed = 0;
  float m_timeScale = 1;
  unsigned m_playId = 0;
  // Whether the UI runtime lists this transition for ticking: a play, a
  // stop and play, or a replay from the completion callback reuse the one
  // entry, so the transition advances once per frame whatever happened.
  bool m_listed = false;
  friend class UIRuntime;
};

}  // namespace gui
