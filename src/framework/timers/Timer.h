#pragma once
// Counted timers: delays, countdowns, repeating ticks and per-frame
// progress. Every timer is counted once per frame by the one
// Timer::TimerManager component (on the object "TimerManager", kept across
// scene loads), during the update phase at that component's place in the
// creation order. A timer counts elapsed time itself, so pausing and
// looping keep an exact balance: paused time is never counted and a
// looping timer carries the excess of each period into the next.
//
// "Now" is the real time since start-up for a timer that uses real time
// (it runs at time scale 0), else the game time.
//
// An error thrown by a callback ends that frame's pass (the frame loop logs
// it); the timers after it count in the next frame. A one-shot timer is
// marked completed before its completion callback runs, so a callback that
// throws does not fire again.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/gui/UIObject.h"

class Timer {
 public:
  class TimerManager;
  using Ptr = std::shared_ptr<Timer>;

  /// A new timer, counting from the next pass.
  static Ptr Register(float duration, std::function<void()> onComplete, bool isLooped = false,
                      std::function<void(float)> onUpdate = nullptr, bool useRealTime = false,
                      engine::Component* autoDestroyOwner = nullptr);
  /// The same, tied to a UI object: the timer ends once the object is disposed.
  static Ptr Register(float duration, std::function<void()> onComplete, gui::UIObject* autoDestroyOwnerOfUI,
                      bool isLooped = false, std::function<void(float)> onUpdate = nullptr, bool useRealTime = false);
  static void Cancel(const Ptr& timer);                 // null: nothing
  static void Pause(const Ptr& timer);
  static void Resume(const Ptr& timer);
  static void CancelAllRegisteredTimers();              // timers not yet counted are dropped uncancelled

  void Cancel();                                        // unless done
  void Pause();                                         // unless paused or done
  void Resume();                                        // when paused and not done
  void Reset();                                         // counts from zero again; marks stay

  bool isPaused() const { return _timeElapsedBeforePause.has_value(); }
  bool isCancelled() const { return _timeElapsedBeforeCancel.has_value(); }
  bool isDone() const { return isCompleted() || isCancelled() || isOwnerDestroyed(); }
  bool isOwnerDestroyed() const {
    if (_hasAutoDestroyOwner && !_autoDestroyOwner) return true;
    if (!_hasAutoDestroyOwnerOfUI) return false;
    gui::UIObject* ui = _autoDestroyOwnerOfUI.get();
    return !ui || ui->isDisposed();
  }

  float duration() const { return _duration; }
  bool isLooped() const { return _isLooped; }
  bool isCompleted() const { return _isCompleted; }
  bool usesRealTime() const { return _usesRealTime; }

  float GetTimeElapsed() const { return _countTime; }
  float GetTimeRemaining() const { return _duration - _countTime; }
  float GetRatioComplete() const { return _countTime / _duration; }
  float GetRatioRemaining() const { return (_duration - _countTime) / _duration; }

 private:
  Timer(float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate, bool isLooped,
        bool usesRealTime, engine::Component* autoDestroyOwner, gui::UIObject* autoDestroyOwnerOfUI);
  static Ptr add(Timer* timer);

  float GetWorldTime() const;
  void Update();                                        // counts one frame
  static TimerManager& Manager();

  float _duration;
  bool _isLooped;
  bool _isCompleted = false;
  bool _usesRealTime;
  std::function<void()> _onComplete;
  std::function<void(float)> _onUpdate;
  float _startTime;
  float _lastUpdateTime;
  float _countTime = 0;
  std::optional<float> _timeElapsedBeforeCancel;
  std::optional<float> _timeElapsedBeforePause;
  core::WeakRef<engine::Component> _autoDestroyOwner;
  core::WeakRef<gui::UIObject> _autoDestroyOwnerOfUI;
  bool _hasAutoDestroyOwner;
  bool _hasAutoDestroyOwnerOfUI;

  static inline core::WeakRef<TimerManager> _manager;
  static inline bool s_resetRegistered = false;
};

class Timer::TimerManager : public engine::Component {
 public:
  void RegisterTimer(const Ptr& timer);                 // counted from the next pass
  void CancelAllTimers();

  std::vector<Ptr> _timers;                             // active, in order of addition
  std::vector<Ptr> _timersToAdd;                        // registered since the last pass

 protected:
  void onAwake() override;                                // keeps its object across scene loads
  void onUpdate() override;                               // the per-frame pass

 private:
  unsigned m_listGeneration = 0;                        // changes when CancelAllTimers replaces the lists
};
