/*
 * Steps the clocks once per frame and answers the static readers from whichever engine is current
 * at the call; scaled time grows by the step times the time scale, the other clocks by the step
 * itself.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

void Clock::advance(double realDelta) {
  ++frameCount;
  unscaledDeltaTime = realDelta;
  // With a scale of 0.5 a step of 0.02 s gives 0.01; a scale set later in the frame counts from
  // the next advance.
  deltaTime = realDelta * timeScale;
  time += deltaTime;
  unscaledTime += realDelta;
  simulatedRealtime += realDelta;
}

double Time::time() { return Engine::current().clock().time; }
double Time::deltaTime() { return Engine::current().clock().deltaTime; }
double Time::unscaledTime() { return Engine::current().clock().unscaledTime; }
double Time::unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime; }
double Time::realtimeSinceStartup() { return Engine::current().realtimeSinceStartup(); }
int Time::frameCount() { return Engine::current().clock().frameCount; }
double Time::timeScale() { return Engine::current().clock().timeScale; }
void Time::setTimeScale(double scale) { Engine::current().clock().timeScale = std::max(0.0, scale); }
int Time::targetFrameRate() { return Engine::current().clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { Engine::current().clock().targetFrameRate = fps; }

}  // namespace engine
