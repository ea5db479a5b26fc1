/*
 * Counts time for registered timers and calls their callbacks. Register builds a timer and hands
 * it to one TimerManager, whose frame update advances each timer in its list and afterwards drops
 * those that are done. Cancel, Pause and Resume only change the timer's own state; the manager
 * acts on it at its next pass.
 */
#include "framework/timers/Timer.h"

#include <algorithm>

#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"

Timer::Timer(float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate, bool isLooped,
             bool usesRealTime, engine::Component* autoDestroyOwner, gui::UIObject* autoDestroyOwnerOfUI)
    : _duration(duration),
      _isLooped(isLooped),
      _usesRealTime(usesRealTime),
      _onComplete(std::move(onComplete)),
      _onUpdate(std::move(onUpdate)),
      _autoDestroyOwner(autoDestroyOwner),
      _autoDestroyOwnerOfUI(autoDestroyOwnerOfUI),
      _hasAutoDestroyOwner(autoDestroyOwner != nullptr),
      _hasAutoDestroyOwnerOfUI(autoDestroyOwnerOfUI != nullptr) {
  _startTime = _lastUpdateTime = GetWorldTime();
}

Timer::TimerManager& Timer::Manager() {
  core::registerResetOnce(s_resetRegistered, [] { _manager.reset(); });
  // Looked up again whenever the manager is gone, so that timers are never
  // handed to a destroyed manager.
  if (!_manager) {
    auto& eng = engine::Engine::current();
    TimerManager* found = eng.findObjectOfType<TimerManager>();
    // An existing manager is preferred, so a second one is made only when the engine finds none.
    _manager = found ? found : &eng.createObject("TimerManager").addComponent<TimerManager>();
  }
  return *_manager.get();
}

Timer::Ptr Timer::Register(float duration, std::function<void()> onComplete, bool isLooped,
                           std::function<void(float)> onUpdate, bool useRealTime,
                           engine::Component* autoDestroyOwner) {
  return add(new Timer(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime, autoDestroyOwner,
                       nullptr));
}

Timer::Ptr Timer::Register(float duration, std::function<void()> onComplete, gui::UIObject* autoDestroyOwnerOfUI,
                           bool isLooped, std::function<void(float)> onUpdate, bool useRealTime) {
  return add(new Timer(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime, nullptr,
                       autoDestroyOwnerOfUI));
}

Timer::Ptr Timer::add(Timer* created) {
  Ptr timer(created);
  Manager().RegisterTimer(timer);
  return timer;
}

void Timer::Cancel(const Ptr& timer) {
  if (timer) timer->Cancel();
}

void Timer::Pause(const Ptr& timer) {
  if (timer) timer->Pause();
}

void Timer::Resume(const Ptr& timer) {
  if (timer) timer->Resume();
}

void Timer::CancelAllRegisteredTimers() {
  // Reads the reference directly instead of calling Manager(), which would create a manager just
  // to cancel nothing.
  if (TimerManager* manager = _manager.get()) manager->CancelAllTimers();
}

void Timer::Cancel() {
  if (isDone()) return;
  // Only records the cancel; the manager still holds the timer until the clean-up at the end of an
  // update.
  _timeElapsedBeforeCancel = _countTime;
  _timeElapsedBeforePause.reset();
}

void Timer::Pause() {
  if (isPaused() || isDone()) return;
  _timeElapsedBeforePause = _countTime;
}

void Timer::Resume() {
  if (!isPaused() || isDone()) return;
  _timeElapsedBeforePause.reset();
}

void Timer::Reset() {
  // Restarts the count from zero but leaves the paused, cancelled and completed state as it is.
  _startTime = _lastUpdateTime = GetWorldTime();
  _countTime = 0;
}

float Timer::GetWorldTime() const {
  return static_cast<float>(_usesRealTime ? engine::Time::realtimeSinceStartup() : engine::Time::time());
}

void Timer::Update() {
  if (isDone()) return;
  if (isPaused()) {
    // Keeps the last-update time moving during a pause, so the paused span is not added to the
    // count after Resume.
    _lastUpdateTime = GetWorldTime();
    return;
  }
  // Reports progress before this frame's time is added. With a duration of 2 and frames of 0.5 the
  // values are 0, 0.25, 0.5 and 0.75; the timer then completes, and 1 is not reported.
  if (_onUpdate) _onUpdate(_countTime / _duration);

  float now = GetWorldTime();
  _countTime += now - _lastUpdateTime;
  _lastUpdateTime = now;

  if (_countTime >= _duration) {
    // Marked before the callback, so code called from it already finds the timer completed.
    if (!_isLooped) _isCompleted = true;
    if (_onComplete) _onComplete();
    if (_isLooped) {
      _startTime = now;
      // Carries the surplus into the next round: a duration of 1 reached at 1.25 starts again at
      // 0.25. At most one round completes per update, so after a long frame the remaining rounds
      // follow in later ones.
      _countTime -= _duration;
    }
  }
}

void Timer::TimerManager::RegisterTimer(const Ptr& timer) { _timersToAdd.push_back(timer); }

void Timer::TimerManager::CancelAllTimers() {
  for (auto& timer : _timers) timer->Cancel();
  _timers = {};
  _timersToAdd = {};
  // Tells an update loop that is calling this through a timer's callback that its list has been
  // replaced. Timers registered after this point go to the fresh waiting list and are kept.
  ++m_listGeneration;
}

void Timer::TimerManager::onAwake() { sceneObject().setSurvivesSceneLoads(true); }

void Timer::TimerManager::onUpdate() {
  if (!_timersToAdd.empty()) {
    // New timers join here, before the pass, so one registered from a callback gets its first
    // update in the next pass.
    _timers.insert(_timers.end(), _timersToAdd.begin(), _timersToAdd.end());
    _timersToAdd.clear();
  }
  // Callbacks register into _timersToAdd, never into _timers, so indexes
  // stay valid. CancelAllTimers cancels every timer of the list before
  // replacing it, so nothing is left to count once it has run.
  const unsigned generation = m_listGeneration;
  for (std::size_t i = 0; i < _timers.size(); ++i) {
    Ptr timer = _timers[i];   // the callback may drop the caller's last reference
    timer->Update();
    if (m_listGeneration != generation) return;
  }
  // Done timers are removed only after the loop, because erasing inside it would shift the
  // indexes.
  std::erase_if(_timers, [](const Ptr& t) { return t->isDone(); });
}
