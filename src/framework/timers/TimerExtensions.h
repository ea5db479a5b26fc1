#pragma once
// Timers tied to a component: the timer dies with its owner.

#include "framework/timers/Timer.h"

class TimerExtensions {
 public:
  static Timer::Ptr AttachTimer(engine::Component& owner, float duration, std::function<void()> onComplete,
                                std::function<void(float)> onUpdate = nullptr, bool isLooped = false,
                                bool useRealTime = false) {
    return Timer::Register(duration, std::move(onComplete), isLooped, std::move(onUpdate), useRealTime, &owner);
  }
};
